"""Runs GMT in a scratch folder, since GMT leaves a gmt.history file in its working folder."""
import subprocess
import tempfile

from .sources import SourceError


def gmt(*arguments, source="GSHHG"):
    """Standard output of a GMT module; a failure names the source and the module."""
    with tempfile.TemporaryDirectory(prefix="kelmar-gmt-") as scratch:
        done = subprocess.run(["gmt", *arguments], cwd=scratch, capture_output=True, text=True)
    if done.returncode != 0:
        raise SourceError(f"{source} via gmt {arguments[0]} failed: {done.stderr.strip()[-400:]}")
    return done.stdout
