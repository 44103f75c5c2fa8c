"""Open-data sources pinned by content: Debian packages fetched with apt-get download and unpacked
into the cache, and installed Debian packages read in place.

A source is pinned by the SHA-256 of the files the pipeline reads (see `digest`), not by its package
version, since a Debian point release replaces versions on the mirror. Whatever version the mirror
serves is taken; when its content differs from the pin the build goes on with it, says so, and the
pipeline's own checks decide whether the data is still sound."""
import glob
import hashlib
import json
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
    members: tuple  # tar wildcards inside the package
    sha256: str  # digest of the unpacked members


@dataclass(frozen=True)
class Installed:
    package: str
    files: tuple  # absolute glob patterns of the installed files the pipeline uses
    sha256: str


@dataclass(frozen=True)
class Used:
    """What a build actually read: the package version and the digest of its files."""
    package: str
    version: str
    sha256: str


def _copyright(package):
    return f"./usr/share/doc/{package}/copyright"


SOURCES = (
    Source("magics", "libmagics++-data",
           ("./usr/share/magics/10m/ne_10m_rivers_lake_centerlines.*",
            "./usr/share/magics/10m/ne_10m_ocean.*",
            "./usr/share/magics/10m/ne_10m_land.*",
            _copyright("libmagics++-data")),
           "e089c1ca77c0a53baa84557fd3e9ee72483d80b7e3db41b18c05d68f3fca1c53"),
    Source("marble", "marble-qt-data",
           ("./usr/share/marble/data/maps/earth/srtm/3/*",
            "./usr/share/marble/data/maps/earth/srtm/srtm.dgml",
            "./usr/share/marble/data/maps/earth/precip-*/*.jpg",
            "./usr/share/marble/data/maps/earth/precip-*/*.dgml",
            "./usr/share/marble/data/maps/earth/temp-*/*.jpg",
            "./usr/share/marble/data/maps/earth/temp-*/*.dgml",
            _copyright("marble-qt-data")),
           "e18b89c19fe468ac3047dcf9630ce729670e5a9bde931e08e9fc837cc04e90ab"),
    Source("bluemarble", "flightgear-data-models",
           ("./usr/share/games/flightgear/Models/Astro/Textures/world_*.png",
            _copyright("flightgear-data-models")),
           "14153e3caf541b439fb5bd2ce1538278b61fd79f18579a9e6efd68bc8ffecd9e"),
    Source("urban", "flightgear-data-base",
           ("./usr/share/games/flightgear/Geodata/ne_10m_urban_areas.*",
            _copyright("flightgear-data-base")),
           "9aea27346c9a69a600d5dc787cb16e955dacd2bc5f178edf721d9a70bfc06aa3"),
)

# The tools and the shoreline database come installed from Debian; their files are inputs too.
INSTALLED = (
    Installed("gmt", ("/usr/bin/gmt",),
              "acf576a95da65182a6423399a5f5c5462cb9938ba6649b02885bdff244f6d862"),
    Installed("libgmt6", ("/usr/lib/*/libgmt.so.6.*",),
              "26d94c0e86959afe7c52b72d1f746d9b502ad2850ff48d14ff03464970b5f20e"),
    Installed("gmt-gshhg-full", ("/usr/share/gmt-gshhg/binned_GSHHS_f.nc", "/usr/share/gmt-gshhg/binned_river_f.nc",
                                 "/usr/share/doc/gmt-gshhg-full/copyright"),
              "e452d326a5b71de0588af649e5e20f9c745e695027267ad4df943a4961a45758"),
)


def digest(files, root=""):
    """SHA-256 of the sorted `sha256sum` lines of the files (named relative to root), the same as
    `sha256sum FILES | sha256sum` run in root with the names in byte order."""
    lines = []
    for name in sorted(files):
        with open(os.path.join(root, name), "rb") as data:
            lines.append(f"{hashlib.file_digest(data, 'sha256').hexdigest()}  {name}\n")
    return hashlib.sha256("".join(lines).encode()).hexdigest()


def _compare(stage, package, version, found, pinned):
    if found == pinned:
        stage.note(f"{package} {version}: content as pinned")
    else:
        stage.note(f"{package} {version}: content differs from the pinned one (sha256 {found}, "
                   f"pinned {pinned}); building with it, the pipeline's checks decide")


def installed_version(package):
    """The version of an installed package, None when it is not installed."""
    out = subprocess.run(["dpkg-query", "-W", "-f=${Status}\t${Version}", package], capture_output=True, text=True)
    status, _, version = out.stdout.partition("\t")
    if out.returncode != 0 or status != "install ok installed" or not version.strip():
        return None
    return version.strip()


def check_installed(stage: Stage, installed=INSTALLED):
    """The installed packages in the versions found, each refused by name when it is missing."""
    found_all = []
    for item in installed:
        version = installed_version(item.package)
        if version is None:
            raise SourceError(f"source {item.package}: not installed")
        matches = {pattern: [path for path in glob.glob(pattern) if os.path.isfile(path) and not os.path.islink(path)]
                   for pattern in item.files}
        missing = [pattern for pattern, paths in matches.items() if not paths]
        if missing:
            raise SourceError(f"source {item.package} {version}: missing {', '.join(missing)}")
        found = digest({path for paths in matches.values() for path in paths})
        _compare(stage, item.package, version, found, item.sha256)
        found_all.append(Used(item.package, version, found))
    return found_all


def source_dir(cache, source):
    """The cache folder of a source, named by its pinned content."""
    return os.path.join(cache, "src", f"{source.package}_{source.sha256[:16]}")


def used(cache, source):
    """The version and digest that `fetch` unpacked into the cache."""
    stamp = _read_stamp(source_dir(cache, source))
    if stamp is None:
        raise SourceError(f"source {source.package}: not fetched")
    return Used(source.package, stamp["version"], stamp["sha256"])


def fetch(cache, source, stage: Stage):
    """Unpacks the members of whatever version of the package the mirror serves, once; the .deb is
    deleted afterwards. A folder holds what it was unpacked from, also when that is not the pin."""
    target = source_dir(cache, source)
    stamp = _read_stamp(target)
    if stamp is not None and stamp["members"] == list(source.members):
        return target
    stage.note(f"fetching {source.package}")
    os.makedirs(os.path.join(cache, "src"), exist_ok=True)
    work = tempfile.mkdtemp(prefix=".fetch-", dir=os.path.join(cache, "src"))
    try:
        download = ["apt-get", "download", "-q", source.package]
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
        tar = subprocess.Popen(["dpkg-deb", "--fsys-tarfile", deb], stdout=subprocess.PIPE)
        untar = subprocess.run(["tar", "x", "--wildcards", "-C", work, *source.members],
                               stdin=tar.stdout, capture_output=True, text=True)
        tar.stdout.close()
        if tar.wait() != 0 or untar.returncode != 0:
            raise SourceError(f"source {source.package} {version}: cannot unpack: {untar.stderr.strip()}")
        os.remove(deb)
        found = digest(_files_under(work), work)
        _compare(stage, source.package, version, found, source.sha256)
        with open(os.path.join(work, ".complete"), "w") as out:
            json.dump({"version": version, "sha256": found, "members": list(source.members)}, out)
        shutil.rmtree(target, ignore_errors=True)
        os.rename(work, target)
    except BaseException:
        shutil.rmtree(work, ignore_errors=True)
        raise
    return target


def _files_under(root):
    return [os.path.relpath(os.path.join(folder, name), root)
            for folder, _, names in os.walk(root) for name in names if name != ".complete"]


def _read_stamp(folder):
    try:
        with open(os.path.join(folder, ".complete")) as text:
            stamp = json.load(text)
        return stamp if {"version", "sha256", "members"} <= stamp.keys() else None
    except (OSError, ValueError, AttributeError):
        return None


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
