#!/usr/bin/env python3
"""Corruption campaign on data.zip: damages a copy of the built archive in the
ways archives are damaged in the wild and runs the offline renderer on each
copy under a time limit.

    scripts/corrupt-data-zip.py --bin build/bin --count 1000 --out /tmp/corruption

Damage kinds (details from a seeded random generator, so a run is
repeatable; --cases N makes case N again):
  truncate     the archive cut at a structure boundary: a local header, an
               item's data, the central directory, a directory record, the
               end record (the first cases: every boundary, in order)
  flip-header  a random byte of a local header, directory record or the end
               record replaced
  flip-data    one bit of an item's stored bytes flipped
  swap         two items' directory records point at each other's data
  swap-kinds   two items of different kinds (picture, effect, mesh, sound,
               text) exchange their contents, the archive otherwise
               consistent (a wrong file packed)
  empty        an item packed with no bytes
  oversize     an item packed with garbage appended
  lie          a directory record or the end record lies about a size, an
               offset, a CRC or a count

Every outcome must be one of:
  refused      exit code 1 with a message on stderr
  unaffected   exit code 0 and the same frames as the good archive
Anything else is a failure: a crash or sanitizer report, a hang (the time
limit), exit 1 without a message, or other frames without an error. Failing
archives are kept in OUT/failures. Exit code 0 when nothing failed. Needs a
display (one Xvfb for the whole run: xvfb-run -a ... corrupt-data-zip.py).
"""
import argparse
import concurrent.futures
import io
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

# Show times rendered per archive, tiny: every 5 s, so every scene, overlay
# and headline plate (each shows for 4.5 s or longer) is in some frame.
FRAME_TIMES = [str(2.5 + 5 * n) for n in range(49)]
FRAME_SIZE = '32x18'
SANITIZER_MARKS = ('AddressSanitizer', 'LeakSanitizer', 'UndefinedBehaviorSanitizer', 'runtime error:')


class Archive:
    """The structure of the good archive: where each header, data block and
    record lies."""

    def __init__(self, data):
        self.data = data
        self.end = data.rfind(b'PK\x05\x06')
        if self.end < 0:
            raise SystemExit('not a ZIP archive')
        (_, _, _, self.count, self.dir_size, self.dir_offset, _) = struct.unpack_from('<HHHHIIH', data, self.end + 4)
        self.items = []
        at = self.dir_offset
        for _ in range(self.count):
            fields = struct.unpack_from('<4s6H3I5H2I', data, at)
            name_len, extra_len, comment_len = fields[10], fields[11], fields[12]
            local = fields[16]
            local_name_len, local_extra_len = struct.unpack_from('<HH', data, local + 26)
            data_start = local + 30 + local_name_len + local_extra_len
            self.items.append({
                'name': data[at + 46:at + 46 + name_len].decode(),
                'record': at, 'record_size': 46 + name_len + extra_len + comment_len,
                'local': local, 'data': data_start, 'data_end': data_start + fields[8],
                'method': fields[4],
            })
            at += 46 + name_len + extra_len + comment_len

    def boundaries(self):
        cuts = set()
        for item in self.items:
            cuts.update((item['local'], item['local'] + 15, item['data'], (item['data'] + item['data_end']) // 2,
                         item['data_end'] - 1, item['record'], item['record'] + 23))
        cuts.update((self.dir_offset, self.end, self.end + 10, len(self.data) - 1))
        return sorted(c for c in cuts if 0 < c < len(self.data))


def repack(archive, contents):
    """A consistent archive with the same items in the same order and methods,
    some contents replaced."""
    out = io.BytesIO()
    with zipfile.ZipFile(io.BytesIO(archive.data)) as good, zipfile.ZipFile(out, 'w') as z:
        for info in good.infolist():
            body = contents.get(info.filename)
            if body is None:
                body = good.read(info.filename)
            z.writestr(info, body, compress_type=info.compress_type)
    return out.getvalue()


# The kinds of content the loaders tell apart. Two pictures exchanged, whatever
# their formats, are still pictures the show can draw: nothing tells them from
# the right ones without a list of the contents, so they are not a case here.
CONTENT_KINDS = {'.png': 'picture', '.jpg': 'picture', '.dds': 'picture', '.cgfx': 'effect', '.mmf': 'mesh',
                 '.ogg': 'sound', '.txt': 'text'}


def kind_of(name):
    extension = os.path.splitext(name)[1]
    return CONTENT_KINDS.get(extension, extension)


def make_case(archive, kind, rng, truncations):
    """Returns (description, damaged bytes)."""
    data = bytearray(archive.data)
    items = archive.items
    if kind == 'truncate':
        cut = truncations[0] if truncations else rng.randrange(1, len(data))
        return f'cut at {cut}', bytes(data[:cut])
    if kind == 'flip-header':
        structures = [(i['local'], 30, 'local header of ' + i['name']) for i in items]
        structures += [(i['record'], 46, 'record of ' + i['name']) for i in items]
        structures.append((archive.end, 22, 'end record'))
        start, size, what = rng.choice(structures)
        at = start + rng.randrange(size)
        value = rng.randrange(256)
        if value == data[at]:
            value ^= 0xFF
        data[at] = value
        return f'byte {at - start} of the {what} set to {value}', bytes(data)
    if kind == 'flip-data':
        item = rng.choice([i for i in items if i['data_end'] > i['data']])
        at = rng.randrange(item['data'], item['data_end'])
        bit = rng.randrange(8)
        data[at] ^= 1 << bit
        return f'bit {bit} of byte {at - item["data"]} of {item["name"]} flipped', bytes(data)
    if kind == 'swap':
        a, b = rng.sample(items, 2)
        for field in (42,):  # the local header offset
            va = data[a['record'] + field:a['record'] + field + 4]
            vb = data[b['record'] + field:b['record'] + field + 4]
            data[a['record'] + field:a['record'] + field + 4] = vb
            data[b['record'] + field:b['record'] + field + 4] = va
        return f'{a["name"]} and {b["name"]} point at each other\'s data', bytes(data)
    if kind == 'swap-kinds':
        with zipfile.ZipFile(io.BytesIO(archive.data)) as good:
            a = rng.choice(items)
            b = rng.choice([i for i in items if kind_of(i['name']) != kind_of(a['name'])])
            contents = {a['name']: good.read(b['name']), b['name']: good.read(a['name'])}
        return f'{a["name"]} and {b["name"]} exchange contents', repack(archive, contents)
    if kind == 'empty':
        item = rng.choice(items)
        return f'{item["name"]} packed empty', repack(archive, {item['name']: b''})
    if kind == 'oversize':
        item = rng.choice(items)
        with zipfile.ZipFile(io.BytesIO(archive.data)) as good:
            body = good.read(item['name'])
        extra = bytes(rng.randrange(256) for _ in range(rng.choice((1, 100, 70000))))
        return f'{item["name"]} packed with {len(extra)} bytes appended', repack(archive, {item['name']: body + extra})
    if kind == 'lie':
        fields = {'compressed size': (20, 4), 'uncompressed size': (24, 4), 'local header offset': (42, 4),
                  'crc': (16, 4), 'name length': (28, 2), 'extra length': (30, 2)}
        if rng.random() < 0.2:
            end_fields = {'record count': (10, 2), 'directory size': (12, 4), 'directory offset': (16, 4)}
            name = rng.choice(sorted(end_fields))
            offset, width = end_fields[name]
            start, what = archive.end, 'end record'
        else:
            item = rng.choice(items)
            name = rng.choice(sorted(fields))
            offset, width = fields[name]
            start, what = item['record'], 'record of ' + item['name']
        fmt = '<I' if width == 4 else '<H'
        (value,) = struct.unpack_from(fmt, data, start + offset)
        lie = rng.choice((value + 1, value - 1, value + rng.randrange(2, 5000), value // 2, value * 2 + 1,
                          (1 << (8 * width)) - 1, 0))
        lie %= 1 << (8 * width)
        if lie == value:
            lie = (value + 1) % (1 << (8 * width))
        struct.pack_into(fmt, data, start + offset, lie)
        return f'{what}: {name} {value} -> {lie}', bytes(data)
    raise ValueError(kind)


KINDS = ['truncate', 'flip-header', 'flip-data', 'swap', 'swap-kinds', 'empty', 'oversize', 'lie']


def render(renderer, folder, timeout, env):
    frames = os.path.join(folder, 'frames')
    os.makedirs(frames, exist_ok=True)
    command = [renderer, '--size', FRAME_SIZE, '--out', frames]
    for t in FRAME_TIMES:
        command += ['--time', t]
    try:
        run = subprocess.run(command, cwd=folder, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             timeout=timeout)
    except subprocess.TimeoutExpired:
        return None, '', {}
    pictures = {}
    for name in sorted(os.listdir(frames)):
        with open(os.path.join(frames, name), 'rb') as f:
            pictures[name] = f.read()
    return run.returncode, run.stderr.decode(errors='replace'), pictures


def judge(code, stderr, pictures, reference):
    if code is None:
        return 'hang', 'no end within the time limit'
    if any(mark in stderr for mark in SANITIZER_MARKS):
        return 'sanitizer', stderr.strip().splitlines()[0] if stderr.strip() else ''
    if code == 1:
        lines = [l for l in stderr.splitlines() if l.strip()]
        if lines:
            return 'refused', lines[0]
        return 'silent', 'exit 1 without a message'
    if code == 0:
        if pictures == reference:
            return 'unaffected', ''
        return 'different', 'other frames without an error: ' + ' '.join(stderr.splitlines())
    return 'crash', f'exit code {code}: ' + (stderr.strip().splitlines() or [''])[-1]


def case_numbers(text):
    numbers = []
    for part in text.split(','):
        first, _, last = part.partition('-')
        numbers += range(int(first), int(last or first) + 1)
    return numbers


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--bin', required=True, help='folder with verivurid-render and data.zip')
    parser.add_argument('--renderer', help='the renderer to run (default: BIN/verivurid-render)')
    parser.add_argument('--count', type=int, default=1000)
    parser.add_argument('--seed', type=int, default=35)
    parser.add_argument('--timeout', type=float, default=60)
    parser.add_argument('--jobs', type=int, default=2)
    parser.add_argument('--cases', help='run only these case numbers, e.g. 0,100,352-365')
    parser.add_argument('--sample', action='store_true',
                        help='a fixed small sample: three cuts, two archives of every other kind')
    parser.add_argument('--out', required=True, help='work folder; failing archives are kept in OUT/failures')
    args = parser.parse_args()

    renderer = os.path.abspath(args.renderer or os.path.join(args.bin, 'verivurid-render'))
    with open(os.path.join(args.bin, 'data.zip'), 'rb') as f:
        archive = Archive(f.read())
    os.makedirs(os.path.join(args.out, 'failures'), exist_ok=True)
    env = dict(os.environ)
    env.setdefault('ASAN_OPTIONS', 'detect_leaks=0')

    good = tempfile.mkdtemp(dir=args.out)
    shutil.copy(os.path.join(args.bin, 'data.zip'), good)
    code, stderr, reference = render(renderer, good, args.timeout * 3, env)
    shutil.rmtree(good)
    if code != 0 or len(reference) != len(FRAME_TIMES):
        print(f'the good archive does not render (exit {code}): {stderr}', file=sys.stderr)
        return 2

    # Each case has a generator of its own, seeded from the run's seed and its
    # number, so a case can be made again alone (--only N).
    truncations = archive.boundaries()

    def run_case(n):
        # First a cut at every boundary, then the other kinds in turn.
        if n < len(truncations):
            kind, cut = 'truncate', [truncations[n]]
        else:
            kind, cut = KINDS[1 + (n - len(truncations)) % (len(KINDS) - 1)], []
        rng = random.Random(args.seed * 1000003 + n)
        description, damaged = make_case(archive, kind, rng, cut)
        folder = tempfile.mkdtemp(dir=args.out)
        with open(os.path.join(folder, 'data.zip'), 'wb') as f:
            f.write(damaged)
        outcome, detail = judge(*render(renderer, folder, args.timeout, env), reference)
        if outcome not in ('refused', 'unaffected'):
            shutil.copy(os.path.join(folder, 'data.zip'), os.path.join(args.out, 'failures', f'{n:05d}-{kind}.zip'))
        shutil.rmtree(folder)
        return n, kind, description, outcome, detail

    tally = {}
    failures = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        cuts = len(truncations)
        if args.sample:
            numbers = [0, cuts // 2, cuts - 1] + list(range(cuts, cuts + 2 * (len(KINDS) - 1)))
        elif args.cases:
            numbers = case_numbers(args.cases)
        else:
            numbers = range(args.count)
        for n, kind, description, outcome, detail in pool.map(run_case, numbers):
            tally.setdefault(kind, {}).setdefault(outcome, 0)
            tally[kind][outcome] += 1
            ok = outcome in ('refused', 'unaffected')
            failures += not ok
            print(f'{n:5d} {kind:11s} {outcome:10s} {description} | {detail}', flush=True)

    print(f'\n{len(numbers)} damaged archives, {failures} failures')
    outcomes = ['refused', 'unaffected', 'different', 'silent', 'crash', 'sanitizer', 'hang']
    print('kind        ' + ' '.join(f'{o:>10s}' for o in outcomes))
    for kind in KINDS:
        if kind in tally:
            print(f'{kind:11s} ' + ' '.join(f'{tally[kind].get(o, 0):10d}' for o in outcomes))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
