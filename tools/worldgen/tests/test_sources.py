"""Sources pinned by content: a stand-in apt-get and dpkg-query serve other versions, with the pinned
content and with other content, and missing packages."""
import contextlib
import io
import json
import os
import shutil
import subprocess
import tempfile
import textwrap
import unittest

from worldgen import build, politicalsources, sources, sourcesfile
from worldgen.progress import Stage

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PACKAGE = "kelmar-test-data"
PINNED = {"usr/share/test/a.txt": "Donau\n", "usr/share/test/b.txt": "Inn\n"}

FAKE_APT = """#!/bin/sh
echo "$@" >> "$FAKE_LOG"
case "$1" in
    update) exit 0 ;;
    download) [ -n "$FAKE_DEB" ] || { echo "E: Unable to locate package $4" >&2; exit 100; }
              cp "$FAKE_DEB" . ;;
esac
"""
FAKE_DPKG_QUERY = """#!/bin/sh
[ "$FAKE_VERSION" = real ] && exec /usr/bin/dpkg-query "$@"
[ -n "$FAKE_VERSION" ] || { echo "dpkg-query: no packages found" >&2; exit 1; }
printf 'install ok installed\\t%s' "$FAKE_VERSION"
"""


def digest_of(files):
    with tempfile.TemporaryDirectory() as folder:
        for name, text in files.items():
            write(os.path.join(folder, name), text)
        return sources.digest(list(files), folder)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write(text)


SOURCE = sources.Source("test", PACKAGE, ("./usr/share/test/*.txt",), digest_of(PINNED))


class StandIns(unittest.TestCase):
    """A temporary folder with fake apt-get and dpkg-query first on the PATH."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="kelmar-sources-")
        self.addCleanup(shutil.rmtree, self.folder)
        bin_dir = os.path.join(self.folder, "bin")
        for name, script in (("apt-get", FAKE_APT), ("dpkg-query", FAKE_DPKG_QUERY)):
            write(os.path.join(bin_dir, name), script)
            os.chmod(os.path.join(bin_dir, name), 0o755)
        self.log = os.path.join(self.folder, "apt.log")
        self.env = {"PATH": bin_dir + os.pathsep + os.environ["PATH"], "FAKE_LOG": self.log,
                    "FAKE_DEB": "", "FAKE_VERSION": ""}
        saved = dict(os.environ)
        self.addCleanup(lambda: (os.environ.clear(), os.environ.update(saved)))
        os.environ.update(self.env)
        self.cache = os.path.join(self.folder, "cache")

    def serve(self, version, files):
        """Builds a package of this version holding the files, and lets apt-get download it."""
        tree = os.path.join(self.folder, f"tree-{version}")
        write(os.path.join(tree, "DEBIAN/control"), textwrap.dedent(f"""\
            Package: {PACKAGE}
            Version: {version}
            Architecture: all
            Maintainer: Kelmar <kelmar@example.org>
            Description: test data
            """))
        for name, text in files.items():
            write(os.path.join(tree, name), text)
        deb = os.path.join(self.folder, f"{PACKAGE}_{version}_all.deb")
        subprocess.run(["dpkg-deb", "--root-owner-group", "--build", tree, deb], check=True, capture_output=True)
        os.environ["FAKE_DEB"] = deb

    def calls(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log) as text:
            return text.read().splitlines()

    def quietly(self, action):
        """What action(stage) returns, and the progress lines it printed."""
        lines = io.StringIO()
        with contextlib.redirect_stderr(lines):
            return action(Stage("sources")), lines.getvalue()

    def fetch(self):
        return self.quietly(lambda stage: sources.fetch(self.cache, SOURCE, stage))


class Fetch(StandIns):
    def test_another_version_with_the_pinned_content_is_taken(self):
        self.serve("2.0-1", {**PINNED, "usr/share/test/unused.dat": "x"})
        folder, progress = self.fetch()
        self.assertEqual(self.calls(), [f"download -q {PACKAGE}"])
        self.assertEqual(sources.used(self.cache, SOURCE), sources.Used(PACKAGE, "2.0-1", SOURCE.sha256))
        self.assertIn(f"{PACKAGE} 2.0-1: content as pinned", progress)
        self.assertEqual(sorted(os.listdir(os.path.join(folder, "usr/share/test"))), ["a.txt", "b.txt"])

    def test_other_content_is_built_with_and_named(self):
        changed = {**PINNED, "usr/share/test/b.txt": "Enns\n"}
        self.serve("2.0-2", changed)
        _, progress = self.fetch()
        used = sources.used(self.cache, SOURCE)
        self.assertEqual((used.version, used.sha256), ("2.0-2", digest_of(changed)))
        self.assertIn(f"{PACKAGE} 2.0-2: content differs from the pinned one (sha256 {used.sha256}, "
                      f"pinned {SOURCE.sha256}); building with it, the pipeline's checks decide", progress)

    def test_a_fetched_source_is_not_fetched_again(self):
        self.serve("2.0-1", PINNED)
        first, _ = self.fetch()
        os.environ["FAKE_DEB"] = ""
        again, _ = self.fetch()
        self.assertEqual((again, len(self.calls())), (first, 1))

    def test_a_missing_package_or_member_is_refused_by_name(self):
        cases = (("no package", None, "apt-get download -q kelmar-test-data failed: E: Unable to locate"),
                 ("no member", {"usr/share/test/other.dat": "x"}, "kelmar-test-data 1.0-1: cannot unpack"))
        for name, files, message in cases:
            with self.subTest(name):
                if files is None:
                    os.environ["FAKE_DEB"] = ""
                else:
                    self.serve("1.0-1", files)
                with self.assertRaises(sources.SourceError) as refused:
                    self.fetch()
                self.assertIn(message, str(refused.exception))
                self.assertEqual(os.listdir(os.path.join(self.cache, "src")), [])


class Installed(StandIns):
    def setUp(self):
        super().setUp()
        self.data = os.path.join(self.folder, "installed")
        for name, text in PINNED.items():
            write(os.path.join(self.data, name), text)
        self.item = sources.Installed(PACKAGE, (os.path.join(self.data, "usr/share/test/*.txt"),),
                                      sources.digest(sorted(os.path.join(self.data, n) for n in PINNED)))

    def test_whatever_version_is_installed_is_taken_and_its_content_checked(self):
        os.environ["FAKE_VERSION"] = "7.1-3"
        used, progress = self.quietly(lambda stage: sources.check_installed(stage, (self.item,)))
        self.assertEqual(used, [sources.Used(PACKAGE, "7.1-3", self.item.sha256)])
        self.assertIn(f"{PACKAGE} 7.1-3: content as pinned", progress)
        write(os.path.join(self.data, "usr/share/test/a.txt"), "Drau\n")
        used, progress = self.quietly(lambda stage: sources.check_installed(stage, (self.item,)))
        self.assertNotEqual(used[0].sha256, self.item.sha256)
        self.assertIn("content differs from the pinned one", progress)

    def test_a_package_not_installed_or_without_its_files_is_refused_by_name(self):
        cases = (("", f"source {PACKAGE}: not installed"),
                 ("7.1-3", f"source {PACKAGE} 7.1-3: missing {self.data}/usr/share/test/*.txt"))
        for version, message in cases:
            with self.subTest(version=version):
                os.environ["FAKE_VERSION"] = version
                if version:
                    shutil.rmtree(self.data)
                with self.assertRaises(sources.SourceError) as refused:
                    self.quietly(lambda stage: sources.check_installed(stage, (self.item,)))
                self.assertEqual(str(refused.exception), message)


class SourcesFile(unittest.TestCase):
    def test_the_versions_used_are_named(self):
        used = [sources.Used(s.package, f"{s.package}-9.9", f"{s.package}-digest")
                for s in sources.SOURCES + sources.INSTALLED]
        used += [sources.Used(p, "7.7", "d") for p in ("libtimezonemap-data", "libgeonames-common")]
        with tempfile.TemporaryDirectory() as out:
            write(os.path.join(out, "LICENSE"), "Copyright notice\n")
            notices = {o.package: out for o in sourcesfile.ORIGINS if o.notice}
            sourcesfile.write(out, used, politicalsources.NPM, notices)
            with open(os.path.join(out, "LICENSES.json")) as text:
                written = json.load(text)
            with open(os.path.join(out, "SOURCES.md")) as text:
                markdown = text.read()
        self.assertEqual(written["sources"]["marble-climate"]["version"], "marble-qt-data-9.9")
        self.assertEqual(written["sources"]["gshhg"]["sha256"], "gmt-gshhg-full-digest")
        self.assertIn("| marble-climate | Marble precipitation and temperature maps (July, December) | "
                      "marble-qt-data | marble-qt-data-9.9 | CC-BY-SA-3.0 |", markdown)
        self.assertIn("Built with gmt gmt-9.9, libgmt6 libgmt6-9.9.", markdown)


class DataKey(unittest.TestCase):
    def test_the_key_follows_the_content_and_not_the_version(self):
        pinned = [sources.Used(PACKAGE, "1.0-1", SOURCE.sha256)]
        other_version = [sources.Used(PACKAGE, "1.0-2", SOURCE.sha256)]
        other_content = [sources.Used(PACKAGE, "1.0-1", digest_of({"usr/share/test/a.txt": "Mur\n"}))]
        self.assertEqual(build.data_key(pinned), build.data_key(other_version))
        self.assertNotEqual(build.data_key(pinned), build.data_key(other_content))


class DataBuild(StandIns):
    def test_a_missing_source_stops_the_build_and_keeps_the_data(self):
        dest = os.path.join(self.folder, "data")
        write(os.path.join(dest, "world.json"), "previous\n")
        env = {**os.environ, "KELMAR_CACHE": self.cache, "FAKE_VERSION": "real"}
        done = subprocess.run(["bash", os.path.join(ROOT, "../../scripts/build-data.sh"), dest], env=env,
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertIn("worldgen: error: source libmagics++-data: apt-get download -q libmagics++-data failed",
                      done.stderr)
        self.assertIn(f"build-data: sources unavailable; {dest} keeps its previous files", done.stderr)
        self.assertEqual(os.listdir(dest), ["world.json"])
        self.assertEqual(os.listdir(os.path.join(self.cache, "data")), [])


if __name__ == "__main__":
    unittest.main()
