#!/usr/bin/env python3
"""Writes the correctly rounded ln and exp of random 80-bit extended
operands, computed with mpmath at 320 bits, for the accuracy test of the
software extended type. Each line: the function, the operand and the result
as sign-and-exponent and significand in hex. The test's file is the output
with the default count: tools/make_ln_exp_reference.py >
tests/number/golden/ln_exp_reference.txt"""

import random
import sys

import mpmath

mpmath.mp.prec = 320
BIAS = 16383


def value(se, sig):
    sign = -1 if se & 0x8000 else 1
    e = se & 0x7FFF
    return sign * mpmath.ldexp(sig, (e if e else 1) - BIAS - 63)


def rounded(v):
    """v rounded to the extended format, to nearest, ties to even."""
    if v == 0:
        return 0, 0
    negative = v < 0
    v = abs(v)
    e = max(int(mpmath.floor(mpmath.log(v, 2))), 1 - BIAS)
    # The floor of log2 can be off by one at 320 bits: correct it.
    while mpmath.ldexp(1, e + 1) <= v and e >= 1 - BIAS:
        e += 1
    while e > 1 - BIAS and mpmath.ldexp(1, e) > v:
        e -= 1
    scaled = mpmath.ldexp(v, 63 - e)
    q = int(mpmath.floor(scaled))
    rest = scaled - q
    if rest > 0.5 or (rest == 0.5 and q % 2 == 1):
        q += 1
    if q == 1 << 64:
        q >>= 1
        e += 1
    biased = e + BIAS if q >> 63 else 0
    return (0x8000 if negative else 0) | biased, q


def operand(random_, lo, hi):
    """A random extended value in about [lo, hi): a double drawn there,
    its significand filled up to 64 bits."""
    x = random_.uniform(lo, hi)
    e = int(mpmath.floor(mpmath.log(abs(x), 2)))
    sig = int(mpmath.ldexp(abs(x), 63 - e)) | random_.getrandbits(11)
    se = (0x8000 if x < 0 else 0) | (e + BIAS)
    return se, sig


def main():
    random_ = random.Random(9)
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 500
    lines = []
    cases = []
    for _ in range(count):
        # ln: anywhere, near 1, and where the conductivities lie.
        cases.append(("ln", (random_.randint(1, 32766),
                             (1 << 63) | random_.getrandbits(63))))
        cases.append(("ln", (BIAS - random_.randint(0, 1),
                             (1 << 63) | random_.getrandbits(63)
                             if random_.random() < 0.5 else
                             ((1 << 64) - 1 - random_.getrandbits(20))
                             if random_.random() < 0.5 else
                             (1 << 63) | random_.getrandbits(20))))
        cases.append(("ln", operand(random_, 1000, 20000)))
        # exp: anywhere it neither overflows nor underflows to zero, small
        # arguments, and the model's -3828.3 / TK.
        cases.append(("exp", operand(random_, -11395, 11356)))
        cases.append(("exp", (random_.randint(BIAS - 70, BIAS - 1)
                              | (0x8000 if random_.random() < 0.5 else 0),
                              (1 << 63) | random_.getrandbits(63))))
        cases.append(("exp", operand(random_, -13, -10)))
    for name, (se, sig) in cases:
        x = value(se, sig)
        y = mpmath.log(x) if name == "ln" else mpmath.exp(x)
        rse, rsig = rounded(y)
        lines.append(f"{name} {se:04x} {sig:016x} {rse:04x} {rsig:016x}")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
