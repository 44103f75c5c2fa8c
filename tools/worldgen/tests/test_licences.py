"""The licences each data file carries, as the README summarises them."""
import os
import re
import unittest

from worldgen import licences

README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../README.md")


def readme_licences():
    """File name -> licence, from the README's table of files and licences."""
    with open(README) as text:
        table = text.read().split("| File | Licence | Why |", 1)[1].split("\n\n", 1)[0]
    found = {}
    for row in table.splitlines()[2:]:
        files, licence, _ = row.strip("|").split(" | ")
        for name in re.findall(r"`([^`]+)`", files):
            found[name] = licence
    return found


class Licences(unittest.TestCase):
    def test_the_readme_names_each_files_licence(self):
        summary = readme_licences()
        for name in licences.FILES:
            with self.subTest(name):
                if name in summary:
                    self.assertEqual(summary[name], licences.expression(name))
                else:
                    self.assertEqual(licences.expression(name), licences.PROGRAM_LICENCE)
        self.assertLessEqual(set(summary), set(licences.FILES))

    def test_every_licence_has_terms_and_a_text(self):
        for name in licences.FILES:
            for licence in licences.licences_of(name):
                self.assertIn(licence, licences.TERMS)
                self.assertTrue(licences.LICENCE_URLS[licence])

    def test_copyleft_of_different_families_meeting_in_a_file_is_called_unclear(self):
        cases = {"world.json": "CC BY-SA 3.0 and LGPL/GPL", "water-territories.json": "LGPL/GPL and ODbL",
                 "countries.json": None, "cities.json": None, "units.json": None}
        for name, families in cases.items():
            with self.subTest(name):
                note = licences.combination(name)
                if families is None:
                    self.assertIsNone(note)
                else:
                    self.assertIn(f"share-alike material under {families},", note)
                    self.assertIn(f"{name} {note}", licences.unclear(name))


if __name__ == "__main__":
    unittest.main()
