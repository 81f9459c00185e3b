#!/usr/bin/env python3
"""Rule-based mutant generator for the project's C++ sources.

Reads C++ files and writes one JSON line per mutant: the file, the line number, the rule,
the original line and the mutated line. Nothing is changed on disk; a runner applies one
mutant at a time to a copy of the tree, rebuilds it and runs the tests.

Rules, each applied at one place of one line (string and character literals and comments
are never touched; preprocessor lines are skipped):
  rel      <  <=  >  >=  swapped with their boundary twin (< for <=, > for >=, and back)
  eq       == and != swapped
  logic    && and || swapped
  arith    binary + and -, * and / swapped
  const    an integer literal plus or minus one
  not      a logical ! dropped
  clause   one side of a && or || dropped
  bool     return true and return false swapped
  delete   a statement line (ending in ';', not a declaration-looking line) deleted

Sampling (--sample N) draws at most one mutant per line, rule by rule weight, so that a
line of constant initialisers does not crowd out the conditions; --skip FILE:LINE leaves a
line out.

  scripts/mutate.py [--sample N --seed S] [--skip FILE:LINE]... FILE... > mutants.jsonl
"""
import argparse
import json
import random
import re
import sys

LITERAL = re.compile(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'')


def masked(line):
    """The line with literals and a trailing // comment blanked, same length."""
    out = LITERAL.sub(lambda m: m.group(0)[0] + ' ' * (len(m.group(0)) - 2) + m.group(0)[-1], line)
    cut = out.find('//')
    if cut >= 0:
        out = out[:cut] + ' ' * (len(out) - cut)
    return out


def replacements(mask):
    """(start, end, new text, rule) for every mutation site of one masked line."""
    sites = []

    def add(pattern, rule, fn):
        for m in re.finditer(pattern, mask):
            new = fn(m)
            if new is not None:
                sites.append((m.start(1), m.end(1), new, rule))

    swap_rel = {'<': '<=', '<=': '<', '>': '>=', '>=': '>'}
    # Not shifts, arrows, stream operators or template brackets next to a name.
    add(r'(?<![<>\-=])(<=|>=|<|>)(?![<>=])', 'rel',
        lambda m: swap_rel[m.group(1)] if re.search(r'\s$', mask[:m.start(1)]) else None)
    add(r'(==|!=)', 'eq', lambda m: '!=' if m.group(1) == '==' else '==')
    add(r'(&&|\|\|)', 'logic', lambda m: '||' if m.group(1) == '&&' else '&&')
    add(r'(?<=[\w)\]] )([+\-])(?= [\w(])', 'arith', lambda m: '-' if m.group(1) == '+' else '+')
    add(r'(?<=[\w)\]] )([*/])(?= [\w(])', 'arith', lambda m: '/' if m.group(1) == '*' else '*')
    for m in re.finditer(r'(?<![\w.])(\d+)(?![\w.])', mask):
        value = int(m.group(1))
        sites.append((m.start(1), m.end(1), str(value + 1), 'const'))
        if value > 0:
            sites.append((m.start(1), m.end(1), str(value - 1), 'const'))
    add(r'(!)(?!=)', 'not', lambda m: '')
    add(r'(\breturn true\b)', 'bool', lambda m: 'return false')
    add(r'(\breturn false\b)', 'bool', lambda m: 'return true')
    # Drop the right or left operand of a simple && / || between two plain operands.
    operand = r'!?[\w.\->:\[\]()]+(?:\s*(?:[<>]=?|[=!]=)\s*[\w.\->:\[\]()]+)?'
    for m in re.finditer(r'(' + operand + r')(\s*(?:&&|\|\|)\s*)(' + operand + r')', mask):
        sites.append((m.start(2), m.end(3), '', 'clause'))
        sites.append((m.start(1), m.end(2), '', 'clause'))
    return sites


DECLARATION = re.compile(r'^\s*(const\s+|static\s+|auto\b|unsigned\b|int\b|double\b|bool\b|'
                         r'[\w:<>]+[\s*&]+\w+\s*(=|\{|;|\())')


def mutants(path):
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    in_block_comment = False
    for number, line in enumerate(lines, 1):
        stripped = line.strip()
        if in_block_comment:
            if '*/' in stripped:
                in_block_comment = False
            continue
        if stripped.startswith('/*'):
            in_block_comment = '*/' not in stripped
            continue
        if not stripped or stripped.startswith(('#', '//')):
            continue
        mask = masked(line)
        for start, end, new, rule in replacements(mask):
            yield dict(file=path, line=number, rule=rule, old=line,
                       new=line[:start] + new + line[end:])
        if (stripped.endswith(';') and not DECLARATION.match(line)
                and not stripped.startswith(('return', 'case', 'default', 'break', 'using',
                                             'namespace', 'class', 'struct', 'enum', '}', 'typedef'))):
            yield dict(file=path, line=number, rule='delete', old=line, new='')


WEIGHT = {'const': 0.4, 'delete': 0.8}


def sample(found, count, rng):
    """Weighted draw without replacement, one mutant per line at most."""
    keyed = sorted(found, key=lambda m: rng.random() ** (1.0 / WEIGHT.get(m['rule'], 1.0)),
                   reverse=True)
    chosen, lines = [], set()
    for m in keyed:
        where = (m['file'], m['line'])
        if where not in lines:
            lines.add(where)
            chosen.append(m)
        if len(chosen) == count:
            break
    return sorted(chosen, key=lambda m: (m['file'], m['line']))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('files', nargs='+')
    parser.add_argument('--sample', type=int, default=0, help='pick N mutants at random')
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--skip', action='append', default=[])
    args = parser.parse_args()
    found = [m for path in args.files for m in mutants(path)
             if '%s:%d' % (m['file'], m['line']) not in args.skip]
    if args.sample and args.sample < len(found):
        found = sample(found, args.sample, random.Random(args.seed))
    for m in found:
        print(json.dumps(m))


if __name__ == '__main__':
    sys.exit(main())
