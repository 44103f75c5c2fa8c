"""Progress lines on stderr, so a long first run never looks hung."""
import sys
import time


class Stage:
    start = time.monotonic()

    def __init__(self, name):
        self.name = name
        self.began = time.monotonic()
        self.last = 0.0
        self.line("start")

    def line(self, text):
        total = time.monotonic() - Stage.start
        print(f"worldgen [{total:6.1f} s] {self.name}: {text}", file=sys.stderr, flush=True)

    def note(self, text):
        self.line(text)

    def count(self, done, total):
        now = time.monotonic()
        if now - self.last >= 2.0 or done == total:
            self.last = now
            self.line(f"{done}/{total} ({100 * done // max(total, 1)} %)")

    def done(self, text=""):
        self.line(f"done in {time.monotonic() - self.began:.1f} s {text}".rstrip())
