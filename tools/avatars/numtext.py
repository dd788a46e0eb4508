"""Number texts: fixed decimals without trailing zeros, and no "-0"."""

POSITION_DECIMALS = 4  # millimetres
WEIGHT_DECIMALS = 6
WEIGHT_UNITS = 10 ** WEIGHT_DECIMALS


def text(value, decimals):
    s = "%.*f" % (decimals, value)
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def quantized(value, decimals=POSITION_DECIMALS):
    """The value as its text will read back, so that every file carries the
    same numbers."""
    q = round(value, decimals)
    return 0.0 if q == 0 else q


def quantized_point(p, decimals=POSITION_DECIMALS):
    return tuple(quantized(c, decimals) for c in p)


def c_float(value):
    """printf's "%f", without a negative zero."""
    s = "%f" % value
    return "0.000000" if s == "-0.000000" else s
