"""The name policy for places (README-political.md, "Place names"): the reviewed German names of
tables/city-names.json, else the local name in German spelling, never an administrative unit."""
import json
import os
import re

from .german import ascii_name

TABLE = os.path.join(os.path.dirname(__file__), "..", "tables", "city-names.json")
ALLOWED = set("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -.")

# Where German is spoken the catalogue's German name is the local one.
GERMAN_SPEAKING = {"DE", "AT", "CH", "LI"}
# Countries writing Cyrillic, Greek, Armenian, Georgian, Hebrew, Arabic or Persian: German transcribes
# their names by its own rules (Nowosibirsk, Charkiw, Dschidda), which the catalogue gives.
TRANSCRIBED = {
    "RU", "UA", "BY", "BG", "KZ", "KG", "TJ", "MN", "MK", "GR", "AM", "GE", "IL",
    "EG", "LY", "SD", "IQ", "SY", "LB", "JO", "SA", "YE", "OM", "AE", "QA", "BH", "KW", "PS", "IR", "AF",
}
# Words that make a name an administrative unit rather than a place.
ADMINISTRATIVE = re.compile(
    r"\b(provinz|province|provincia|arrondissement|communaute|municipio|municipality|borough|county|"
    r"district|landkreis|departement|prefecture|regency|oblast|rayon|comarca|gemeinde)\b", re.IGNORECASE)
# Leading and trailing words of an administrative unit's name around the place's own name.
UNIT_PREFIX = re.compile(r"^((london )?borough of|communaute d.?agglomeration d[eu]s?|municipio( de)?|"
                         r"arrondissement d[eu]s?)\s+", re.IGNORECASE)
UNIT_SUFFIX = re.compile(r"[- ](shi|si|gun)$", re.IGNORECASE)
# GeoNames gives some Chinese towns with the English word for their rank or as the county seat.
CHINESE_SUFFIX = re.compile(r" (City|Chengguanzhen)$")


def load_table():
    with open(TABLE) as text:
        return json.load(text)


def display_name(text):
    # GeoNames gives some names with a second one after a slash or in brackets.
    plain = "".join(ch for ch in ascii_name(text.split("/")[0].split("(")[0]).replace(",", " ") if ch in ALLOWED)
    return " ".join(plain.split())[:80]


def is_administrative(name):
    return bool(ADMINISTRATIVE.search(name))


def name(row, catalogue, table):
    """The display name of a GeoNames row (id, name, ascii name, ..., country code at 8)."""
    place, country = row[0], row[8]
    german = catalogue.get(place)
    if place in table:
        chosen = table[place]
    elif german and (country in GERMAN_SPEAKING or country in TRANSCRIBED) and not is_administrative(german):
        chosen = german
    else:
        chosen = row[1]
    return _place_part(display_name(chosen) or display_name(row[2]), country)


def _place_part(text, country):
    """The place's own name out of an administrative unit's (Osaka-shi, London Borough of Sutton,
    Changshu City)."""
    own = UNIT_SUFFIX.sub("", UNIT_PREFIX.sub("", text)).strip()
    return CHINESE_SUFFIX.sub("", own) if country == "CN" else own
