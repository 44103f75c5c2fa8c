"""Places from GeoNames with German names, capitals, display tiers and game parameters."""
import gettext
import json
import math
import os
from dataclasses import dataclass

from .german import ascii_name
from .sources import SourceError

TABLE = os.path.join(os.path.dirname(__file__), "..", "tables", "city-names.json")
ALLOWED = set("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -.")
# Parts of a city, historical, abandoned or destroyed places are no cities of their own.
SKIPPED_CODES = {"PPLX", "PPLH", "PPLQ", "PPLW"}
MEGACITY = 5_000_000
BIG_CITY = 1_000_000
LISTED = 100_000  # smaller places appear only as centres of urban areas


@dataclass
class Place:
    id: str
    name: str
    lon: float
    lat: float
    capital: bool
    population: int
    country: str  # ISO alpha-2

    @property
    def tier(self):
        if self.capital or self.population >= MEGACITY:
            return 0
        return 1 if self.population >= BIG_CITY else 2

    def record(self, tier=True):
        entry = {"id": self.id, "name": self.name, "longitude": self.lon, "latitude": self.lat,
                 "capital": self.capital}
        if tier:
            entry["tier"] = self.tier
        return entry

    def parameters(self):
        """Size follows population; capitals are better built and defended."""
        base = max(0, min(5, int(math.log10(max(self.population, 1))) - 3))
        size = 4 if self.population >= MEGACITY else 3 if self.population >= BIG_CITY else \
            2 if self.population >= LISTED else 1
        return {"population": self.population, "size_class": size,
                "industry": base, "infrastructure": min(5, base + self.capital),
                "fortification": 2 if self.capital else 1 if self.population >= BIG_CITY else 0}


def display_name(text):
    # GeoNames gives some German names with their local one after a slash or in brackets.
    plain = "".join(ch for ch in ascii_name(text.split("/")[0].split("(")[0]).replace(",", " ") if ch in ALLOWED)
    return " ".join(plain.split())[:80]


def read(places_path, german_path):
    """Places ordered by population, largest first; duplicates of one place dropped."""
    with open(TABLE) as text:
        overrides = json.load(text)
    try:
        with open(german_path, "rb") as mo:
            german = gettext.GNUTranslations(mo)._catalog
        with open(places_path, encoding="utf-8") as text:
            rows = [line.rstrip("\n").split("\t") for line in text]
        places = []
        for row in rows:
            if row[6] != "P" or row[7] in SKIPPED_CODES:
                continue
            name = display_name(overrides.get(row[0]) or german.get(row[0]) or row[1]) or display_name(row[2])
            if name:
                places.append(Place(row[0], name, float(row[5]), float(row[4]), row[7] == "PPLC", int(row[14]),
                                    row[8]))
    except (OSError, ValueError, IndexError) as error:
        raise SourceError(f"source file unreadable: GeoNames places ({places_path}): {error}") from None
    places.sort(key=lambda p: (-p.population, not p.capital, p.id))
    return _without_twins(places)


def _without_twins(places):
    """GeoNames lists some cities twice (London and the City of London): same population, close by."""
    kept, seen = [], {}
    for place in places:
        twins = seen.setdefault(place.population, [])
        if any(abs(o.lon - place.lon) < 0.3 and abs(o.lat - place.lat) < 0.3 for o in twins):
            continue
        twins.append(place)
        kept.append(place)
    return kept


def capitals(places):
    """ISO alpha-2 code -> (longitude, latitude) of the country's largest capital."""
    found = {}
    for place in places:
        if place.capital:
            found.setdefault(place.country, (place.lon, place.lat))
    return found


def listed(places):
    return [p for p in places if p.capital or p.population >= LISTED]


def write(folder, cities):
    with open(os.path.join(folder, "cities.json"), "w") as out:
        json.dump({"schema_version": 1, "cities": [c.record() for c in cities]}, out, separators=(",", ":"))
    with open(os.path.join(folder, "city-parameters.json"), "w") as out:
        json.dump({"schema_version": 1, "cities": [{"id": c.id, **c.parameters()} for c in cities]}, out,
                  separators=(",", ":"))
