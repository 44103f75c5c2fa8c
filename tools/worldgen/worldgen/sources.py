"""Pinned open-data sources: fetched with apt-get download, unpacked into the cache."""
import os
import shutil
import subprocess
import tempfile
from dataclasses import dataclass

import numpy as np
from PIL import Image

from .progress import Stage


class SourceError(RuntimeError):
    pass


@dataclass(frozen=True)
class Source:
    key: str
    package: str
    version: str
    members: tuple  # tar wildcards inside the package
    licence: str
    attribution: str


SOURCES = (
    Source("magics", "libmagics++-data", "4.13.0-1",
           ("./usr/share/magics/10m/ne_10m_rivers_lake_centerlines.*",
            "./usr/share/magics/10m/ne_10m_ocean.*",
            "./usr/share/magics/10m/ne_10m_land.*"),
           "public domain",
           "Natural Earth 10 m rivers and lake centerlines, lakes, land (naturalearthdata.com)"),
    Source("marble", "marble-qt-data", "4:22.12.3-1",
           ("./usr/share/marble/data/maps/earth/srtm/3/*",
            "./usr/share/marble/data/maps/earth/precip-*/*.jpg",
            "./usr/share/marble/data/maps/earth/temp-*/*.jpg"),
           "relief: SRTM30 (NASA), climate maps: CC BY-SA 3.0",
           "Marble relief tiles (SRTM30, NASA) and climate maps (KDE Marble project)"),
    Source("bluemarble", "flightgear-data-models", "1:2020.3.16+dfsg-1",
           ("./usr/share/games/flightgear/Models/Astro/Textures/world_*.png",),
           "public domain", "NASA Visible Earth Blue Marble imagery, via FlightGear"),
    Source("urban", "flightgear-data-base", "1:2020.3.16+dfsg-1",
           ("./usr/share/games/flightgear/Geodata/ne_10m_urban_areas.*",),
           "public domain", "Natural Earth 10 m urban areas, via FlightGear"),
)

# Tools and the shoreline database come installed from Debian; their versions are inputs too.
INSTALLED = (
    ("gmt", "6.4.0+dfsg-2"),
    ("gmt-gshhg-full", "2.3.7-6"),
)
INSTALLED_LICENCE = ("GSHHG 2.3.7 shorelines, lakes and rivers (Wessel and Smith, NOAA/SOEST)",
                     "LGPL-3.0-or-later")


def installed_version(package):
    out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                         capture_output=True, text=True)
    return out.stdout.strip() if out.returncode == 0 else None


def check_installed():
    for package, version in INSTALLED:
        found = installed_version(package)
        if found != version:
            raise SourceError(f"source {package}: expected version {version}, found {found or 'none'}")


def source_dir(cache, source):
    return os.path.join(cache, "src", f"{source.package}_{source.version.replace(':', '%3a')}")


def fetch(cache, source, stage: Stage):
    """Unpacks the pinned package's members once; the .deb is deleted afterwards."""
    target = source_dir(cache, source)
    stamp = os.path.join(target, ".complete")
    if os.path.exists(stamp) and open(stamp).read() == _stamp(source):
        return target
    stage.note(f"fetching {source.package} {source.version}")
    os.makedirs(os.path.join(cache, "src"), exist_ok=True)
    work = tempfile.mkdtemp(prefix=".fetch-", dir=os.path.join(cache, "src"))
    try:
        download = ["apt-get", "download", "-q", f"{source.package}={source.version}"]
        if subprocess.run(download, cwd=work, capture_output=True).returncode != 0:
            # A fresh machine may have no package lists yet.
            run(["apt-get", "update", "-q"], work, source)
            run(download, work, source)
        debs = [f for f in os.listdir(work) if f.endswith(".deb")]
        if len(debs) != 1:
            raise SourceError(f"source {source.package}: download gave no package file")
        deb = os.path.join(work, debs[0])
        version = subprocess.run(["dpkg-deb", "-f", deb, "Version"], capture_output=True,
                                 text=True).stdout.strip()
        if version != source.version:
            raise SourceError(f"source {source.package}: expected version {source.version}, got {version}")
        tar = subprocess.Popen(["dpkg-deb", "--fsys-tarfile", deb], stdout=subprocess.PIPE)
        untar = subprocess.run(["tar", "x", "--wildcards", "-C", work, *source.members],
                               stdin=tar.stdout, capture_output=True, text=True)
        tar.stdout.close()
        if tar.wait() != 0 or untar.returncode != 0:
            raise SourceError(f"source {source.package}: cannot unpack: {untar.stderr.strip()}")
        os.remove(deb)
        with open(os.path.join(work, ".complete"), "w") as out:
            out.write(_stamp(source))
        shutil.rmtree(target, ignore_errors=True)
        os.rename(work, target)
    except BaseException:
        shutil.rmtree(work, ignore_errors=True)
        raise
    return target


def _stamp(source):
    """What an unpacked source holds; a changed member list unpacks the package again."""
    return "\n".join((source.version,) + source.members) + "\n"


def run(command, cwd, source):
    done = subprocess.run(command, cwd=cwd, capture_output=True, text=True)
    if done.returncode != 0:
        raise SourceError(f"source {source.package}: {' '.join(command)} failed: "
                          f"{(done.stderr or done.stdout).strip()[-400:]}")


def need(path, what):
    """A named source file, refused clearly when missing or empty."""
    if not os.path.isfile(path) or os.path.getsize(path) == 0:
        raise SourceError(f"source file missing or empty: {what} ({path})")
    return path


class Paths:
    """Where each source file lies after fetching."""

    def __init__(self, cache):
        roots = {s.key: source_dir(cache, s) for s in SOURCES}
        share = lambda key, rel: os.path.join(roots[key], "usr/share", rel)
        self.rivers = share("magics", "magics/10m/ne_10m_rivers_lake_centerlines.shp")
        self.lakes = share("magics", "magics/10m/ne_10m_ocean.shp")
        self.land = share("magics", "magics/10m/ne_10m_land.shp")
        self.srtm = share("marble", "marble/data/maps/earth/srtm/3")
        self.climate = share("marble", "marble/data/maps/earth")
        self.bluemarble = share("bluemarble", "games/flightgear/Models/Astro/Textures")
        self.urban = share("urban", "games/flightgear/Geodata/ne_10m_urban_areas.shp")


def read_image(path, what, mode):
    """Pixels of a source image, refused with its name when it is missing or corrupt."""
    need(path, what)
    try:
        with Image.open(path) as image:
            return np.asarray(image.convert(mode))
    except (OSError, SyntaxError, ValueError) as error:
        raise SourceError(f"source file corrupt: {what} ({path}): {error}") from None
