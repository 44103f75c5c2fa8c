"""python3 -m worldgen build CACHE OUT | sources CACHE | key CACHE | preview DATA DOCS

sources fetches every source into CACHE and prints what was read, one line each: package,
version and content digest; key fetches them too and prints the key of the data built from them."""
import sys

from .sources import SourceError


def main(argv):
    if len(argv) == 3 and argv[0] == "build":
        from .build import build
        build(argv[1], argv[2])
    elif len(argv) == 2 and argv[0] == "sources":
        from .build import fetch_sources
        for used in fetch_sources(argv[1]):
            print(used.package, used.version, used.sha256)
    elif len(argv) == 2 and argv[0] == "key":
        from .build import data_key, fetch_sources
        print(data_key(fetch_sources(argv[1])))
    elif len(argv) == 3 and argv[0] == "preview":
        from .previews import write_previews
        write_previews(argv[1], argv[2])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except (SourceError, ValueError, OSError) as error:
        print(f"worldgen: error: {error}", file=sys.stderr)
        sys.exit(1)
