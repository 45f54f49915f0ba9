#!/usr/bin/env bash
# make-corpus.sh DATA_ZIP SEED_WRITER OUT_DIR
# Seeds for every fuzz target, one folder each under OUT_DIR, from the real
# assets (the items of the built data.zip), the tests' fixtures and the tests'
# writers (SEED_WRITER). Pictures are shrunk and archives kept small: the
# fuzzers run with a small -max_len. Nothing here is committed but this script.
set -euo pipefail
data_zip=$1
seed_writer=$2
out=$3
source_dir=$(cd "$(dirname "$0")/.." && pwd)
for target in zip effect image mesh_text mesh_binary vorbis scene_binary scene_xml; do
  mkdir -p "$out/$target"
done

python3 - "$data_zip" "$out" "$source_dir" <<'PY'
import glob, io, os, shutil, struct, subprocess, sys, zipfile
data_zip, out, source = sys.argv[1:4]

def put(target, name, data):
    with open(os.path.join(out, target, name.replace('/', '_')), 'wb') as f:
        f.write(data)

archive = zipfile.ZipFile(data_zip)
items = {i.filename: archive.read(i.filename) for i in archive.infolist()
         if i.file_size < 200000}
for name, data in items.items():
    if name.endswith('.cgfx'):
        put('effect', name, data)
    elif name.endswith('.mmf'):
        put('mesh_text' if data.startswith(b'<MMF>') else 'mesh_binary', name, data)

# Pictures: a few of the real ones shrunk to a few pixels, in each format the
# show reads, plus the texture tests' fixtures.
pictures = [n for n in sorted(items) if n.endswith(('.png', '.jpg'))][:4]
for n in pictures:
    src = os.path.join(out, 'image', 'src_' + os.path.basename(n))
    with open(src, 'wb') as f:
        f.write(items[n])
    base = os.path.splitext(src)[0]
    subprocess.run(['convert', src, '-resize', '12x12!', base + '_small.png'], check=True)
    subprocess.run(['convert', src, '-resize', '12x12!', '-quality', '80', base + '_small.jpg'], check=True)
    subprocess.run(['convert', src, '-resize', '12x12!', '-interlace', 'JPEG', base + '_progressive.jpg'], check=True)
    subprocess.run(['convert', src, '-resize', '12x12!', '-colorspace', 'Gray', base + '_grey.jpg'], check=True)
    subprocess.run(['convert', src, '-resize', '12x12!', '-interlace', 'PNG', '-colors', '16', base + '_palette.png'], check=True)
    subprocess.run(['convert', src, '-resize', '12x12!', base + '_small.tga'], check=True)
    subprocess.run(['convert', src, '-resize', '12x12!', '-compress', 'RLE', base + '_rle.tga'], check=True)
    os.remove(src)
for f in glob.glob(os.path.join(source, 'tests/textures/fixtures/*')):
    if not f.endswith('.md') and os.path.getsize(f) < 100000:
        shutil.copy(f, os.path.join(out, 'image'))

def dds(side, cube):
    flags = 0x1 | 0x2 | 0x4 | 0x1000 | 0x8
    header = struct.pack('<4s7I44x', b'DDS ', 124, flags, side, side, side * 4, 0, 0)
    pixel_format = struct.pack('<8I', 32, 0x41, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    caps2 = 0x200 | 0xFC00 if cube else 0
    caps = struct.pack('<4I4x', 0x1000 | (0x8 if cube else 0), caps2, 0, 0)
    faces = 6 if cube else 1
    pixels = bytes((i * 37) & 0xFF for i in range(faces * side * side * 4))
    return header + pixel_format + caps + pixels
put('image', 'plain_4x4.dds', dds(4, False))
put('image', 'cube_2x2.dds', dds(2, True))

for f in glob.glob(os.path.join(source, 'tests/effects/fixtures/*.cgfx')):
    shutil.copy(f, os.path.join(out, 'effect'))

# Every archive the reader has met in its tests' fixtures, past findings included.
for f in glob.glob(os.path.join(source, 'tests/archive/fixtures/*.zip')):
    shutil.copy(f, os.path.join(out, 'zip'))

# Small archives of real items: deflated, stored, mixed, empty, and behind a
# prefix as a self-extractor would be.
small = [n for n in ('about.txt', 'objects/quad.mmf', 'objects/quib01.mmf', 'shaders/post-overlay.cgfx') if n in items]
def write_zip(name, method_of, prefix=b''):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, 'w') as z:
        for i, n in enumerate(small):
            z.writestr(zipfile.ZipInfo(n, (2008, 10, 19, 0, 5, 18)), items[n], compress_type=method_of(i))
    put('zip', name, prefix + buffer.getvalue())
write_zip('deflated.zip', lambda i: zipfile.ZIP_DEFLATED)
write_zip('stored.zip', lambda i: zipfile.ZIP_STORED)
write_zip('mixed.zip', lambda i: (zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED)[i % 2])
write_zip('prefixed.zip', lambda i: zipfile.ZIP_DEFLATED, b'MZ' + bytes(62))
empty = io.BytesIO()
zipfile.ZipFile(empty, 'w').close()
put('zip', 'empty.zip', empty.getvalue())

# The first pages of the soundtrack: its three headers and a little audio.
track = 'music/kestrum_-_soundtrack.ogg'
if track in archive.namelist():
    with archive.open(track) as f:
        put('vorbis', 'soundtrack_head.ogg', f.read(12000))

# Inputs the campaigns found, kept so that every run replays them.
for f in glob.glob(os.path.join(source, 'fuzz/findings/*')):
    target = os.path.basename(f).split('-')[0]
    with open(f, 'rb') as data:
        put(target, os.path.basename(f), data.read())
PY

"$seed_writer" "$out"
for target in zip effect image mesh_text mesh_binary vorbis scene_binary scene_xml; do
  echo "$target: $(ls "$out/$target" | wc -l) seeds"
done
