#!/usr/bin/env bash
# The web tests' browser driver: puppeteer-core at the version
# tests/web/driver/package-lock.json pins, installed from the npm registry with
# `npm ci` once per lock file into a cache outside the checkout:
#   $VV_WEB_DRIVER (default /var/cache/verivurid/web-driver)/LOCKHASH/node_modules
# It drives Debian's own Chromium (/usr/bin/chromium, scripts/install-deps.sh);
# puppeteer-core downloads no browser.
#
#   scripts/web-driver.sh                   install it when missing, print its node_modules
#   scripts/web-driver.sh SCRIPT.js ARGS... install it when missing, then run SCRIPT under
#                                           node with the driver on its module path
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
driver=$root/tests/web/driver

default_cache=/var/cache/verivurid/web-driver
if [ -z "${VV_WEB_DRIVER:-}" ]; then
  if mkdir -p "$default_cache" 2>/dev/null && [ -w "$default_cache" ]; then
    VV_WEB_DRIVER=$default_cache
  else
    VV_WEB_DRIVER=${XDG_CACHE_HOME:-$HOME/.cache}/verivurid/web-driver
  fi
fi
key=$(cat "$driver/package.json" "$driver/package-lock.json" | sha256sum | cut -c1-12)
dir=$VV_WEB_DRIVER/$key
mkdir -p "$VV_WEB_DRIVER"

# One install at a time: a second run waits, then finds it done.
exec 9>"$VV_WEB_DRIVER/.lock"
flock 9
if [ ! -f "$dir/.installed" ]; then
  echo "web-driver: installing puppeteer-core (npm ci) into $dir" >&2
  rm -rf "$dir" && mkdir -p "$dir"
  cp "$driver/package.json" "$driver/package-lock.json" "$dir/"
  # No install scripts: the driver needs none, and nothing runs at install.
  (cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund >&2)
  touch "$dir/.installed"
fi
exec 9>&-

if [ $# -eq 0 ]; then
  echo "$dir/node_modules"
  exit 0
fi
NODE_PATH=$dir/node_modules exec node "$@"
