"""Run-length row strings: a code letter followed by its decimal count."""
import numpy as np

RIVER_LETTERS = "abcdefgh"
WIDTH_LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!#$%&()*+,-."


def encode(row, alphabet):
    row = np.asarray(row)
    starts = np.flatnonzero(np.r_[True, row[1:] != row[:-1]])
    counts = np.diff(np.r_[starts, row.size])
    return "".join(f"{alphabet[row[s]]}{n}" for s, n in zip(starts, counts))


def decode(text, alphabet, width):
    """Inverse of encode, with the reader's checks; used by the pipeline's own validation."""
    out = np.empty(width, dtype=np.uint8)
    column, i = 0, 0
    while i < len(text):
        code = alphabet.find(text[i])
        if code < 0:
            raise ValueError(f"unknown run letter {text[i]!r}")
        j = i + 1
        while j < len(text) and text[j].isdigit():
            j += 1
        if j == i + 1:
            raise ValueError("run without count")
        count = int(text[i + 1:j])
        if count < 1 or column + count > width:
            raise ValueError("bad run length")
        out[column:column + count] = code
        column += count
        i = j
    if column != width:
        raise ValueError("row does not cover the width")
    return out
