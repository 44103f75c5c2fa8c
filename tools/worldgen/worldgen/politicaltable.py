"""The political view: the internationally recognised borders where Natural Earth draws the lines of
control, and the disputed areas a German atlas marks, each with its claimant. Cut outlines are
(longitude, latitude) rings drawn along the de-jure line on the cut country's side and generous
elsewhere; only the cut country's land inside them counts, so coasts and other borders stay the
source's. They are accurate to a few kilometres, about a field."""
from dataclasses import dataclass


@dataclass(frozen=True)
class View:
    id: str
    country: str  # whose land the outline cuts
    outline: tuple
    sovereign: str = ""  # de-jure owner when it is not the cut country: the land moves there
    name: str = ""  # German name of the disputed area; none when the moved land is no disputed area
    claimant: str = ""  # who claims or holds the area against the sovereign

    @property
    def owner(self):
        return self.sovereign or self.country


def box(west, south, east, north):
    return ((west, south), (east, south), (east, north), (west, north), (west, south))


VIEWS = (
    # Ukraine's since 1954; annexed by Russia in 2014, recognised by few. The peninsula with
    # Sevastopol is Natural Earth's Russian polygon north to the Perekop isthmus; the outline's east
    # side runs down the middle of the Kerch Strait, so that its waters split there too.
    View("CRIMEA", "RUS",
         ((32.00, 44.00), (36.62, 44.00), (36.60, 44.90), (36.58, 45.05), (36.55, 45.18), (36.52, 45.27),
          (36.58, 45.33), (36.60, 45.40), (36.68, 45.47), (36.70, 45.55), (36.70, 46.30), (32.00, 46.30),
          (32.00, 44.00)), sovereign="UKR",
         name="Krim (von Russland beansprucht)", claimant="Russland"),
    # Syria's up to the 1923 line east of the Jordan and the Sea of Galilee; held by Israel since 1967.
    View("GOLAN", "ISR",
         ((35.640, 32.620), (35.640, 32.720), (35.652, 32.800), (35.632, 32.880), (35.622, 32.950),
          (35.628, 33.030), (35.645, 33.120), (35.660, 33.240), (35.720, 33.300), (35.850, 33.450),
          (36.100, 33.450), (36.100, 32.620), (35.640, 32.620)),
         sovereign="SYR", name="Golanhoehen (von Israel besetzt)", claimant="Israel"),
    # Westsahara reaches north to 27 deg 40 min; Natural Earth gives Morocco the land west of the berm.
    # The territory itself is the disputed unit, claimed by Morocco (see the claims of the status table).
    View("WESTSAHARA", "MAR", box(-18.0, 20.0, -8.6, 27.6667), sovereign="ESH"),
    # Breakaway regions inside the recognised borders, which Natural Earth already draws.
    View("ABKHAZIA", "GEO",
         ((39.50, 43.70), (42.20, 43.70), (42.15, 43.25), (42.10, 42.95), (41.95, 42.75), (41.80, 42.60),
          (41.65, 42.47), (41.55, 42.38), (41.40, 42.28), (39.50, 42.28), (39.50, 43.70)),
         name="Abchasien (abtruennig)", claimant="Republik Abchasien"),
    View("SOUTH-OSSETIA", "GEO",
         ((43.40, 42.62), (43.55, 42.36), (43.75, 42.28), (43.93, 42.19), (44.15, 42.21), (44.40, 42.06),
          (44.62, 42.10), (44.56, 42.36), (44.40, 42.55), (44.30, 42.80), (43.40, 42.80), (43.40, 42.62)),
         name="Suedossetien (abtruennig)", claimant="Republik Suedossetien"),
    # Moldova's land east of the Dnister, and Bender on its west bank.
    View("TRANSNISTRIA", "MDA",
         ((28.40, 48.20), (28.75, 47.95), (28.95, 47.78), (29.05, 47.55), (29.14, 47.30), (29.24, 47.10),
          (29.38, 46.95), (29.40, 46.85), (29.38, 46.80), (29.47, 46.76), (29.60, 46.70), (29.75, 46.60),
          (29.90, 46.45), (30.40, 46.40), (30.40, 48.40), (28.40, 48.40), (28.40, 48.20)),
         name="Transnistrien (abtruennig)", claimant="Transnistrische Moldauische Republik"),
    # Kashmir along the lines of control: each side's part of the former princely state.
    View("JAMMU-KASHMIR", "IND",
         ((73.60, 32.50), (74.70, 32.45), (75.40, 32.30), (75.75, 32.65), (75.95, 32.85), (76.30, 33.10),
          (76.80, 33.20), (77.40, 32.90), (78.00, 32.65), (78.40, 32.55), (79.60, 32.40), (80.30, 35.90),
          (73.60, 35.90), (73.60, 32.50)),
         name="Jammu und Kaschmir (von Pakistan beansprucht)", claimant="Pakistan"),
    View("AZAD-KASHMIR", "PAK",
         ((73.45, 33.10), (73.75, 32.95), (74.10, 32.88), (74.65, 32.95), (75.10, 34.70), (74.50, 34.95),
          (74.00, 34.90), (73.70, 34.65), (73.45, 34.30), (73.42, 33.70), (73.45, 33.10)),
         name="Asad Kaschmir (von Indien beansprucht)", claimant="Indien"),
    View("GILGIT-BALTISTAN", "PAK",
         ((72.55, 36.05), (72.90, 35.80), (73.40, 35.55), (73.80, 35.30), (74.00, 35.00), (74.50, 34.95),
          (75.10, 34.70), (77.90, 35.50), (77.90, 37.20), (73.80, 37.20), (73.45, 36.85), (72.95, 36.45),
          (72.55, 36.05)),
         name="Gilgit-Baltistan (von Indien beansprucht)", claimant="Indien"),
    View("AKSAI-CHIN", "CHN",
         ((77.80, 35.90), (80.30, 35.90), (80.30, 35.20), (79.70, 34.30), (78.90, 34.20), (78.00, 34.80),
          (77.80, 35.90)),
         name="Aksai Chin (von Indien beansprucht)", claimant="Indien"),
    # Ceded by Pakistan to China in 1963.
    View("SHAKSGAM", "CHN",
         ((75.90, 36.00), (76.50, 36.55), (77.30, 36.25), (77.90, 35.85), (77.00, 35.55), (76.20, 35.75),
          (75.90, 36.00)),
         name="Shaksgam-Tal (von Indien beansprucht)", claimant="Indien"),
)
