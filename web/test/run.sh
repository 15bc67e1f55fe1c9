#!/usr/bin/env bash
# The browser tests (make test-web): installs the pinned test runner with
# npm ci into build/web-test/ (never a browser: Debian's chromium drives the
# page), then runs web/test/*.test.mjs against build/web/ with node's test
# runner. Screenshots go to build/web-test/shots/. With 'measure': the
# figures of web/test/measure.mjs instead.
set -euo pipefail
cd "$(dirname "$0")/../.."
runner=build/web-test
mkdir -p "$runner"
if ! cmp -s web/test/package-lock.json "$runner/package-lock.json" || [ ! -d "$runner/node_modules" ]; then
  cp web/test/package.json web/test/package-lock.json "$runner/"
  (cd "$runner" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
fi
cp web/serve.mjs web/test/*.mjs web/test/floor.html "$runner/"
export PELMORA_WEB_DIR="$PWD/build/web" PELMORA_SHOTS_DIR="$PWD/$runner/shots"
# The desktop game the phone-shaped page is compared with: the Release build,
# else the test build (make test's, as in CI), else a Release build made now.
if [ -z "${PELMORA_DESKTOP:-}" ]; then
  if [ -x build/release/pelmora ]; then
    PELMORA_DESKTOP="$PWD/build/release/pelmora"
  elif [ -x build/debug/pelmora ]; then
    PELMORA_DESKTOP="$PWD/build/debug/pelmora"
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
  else
    make build >&2
    PELMORA_DESKTOP="$PWD/build/release/pelmora"
  fi
fi
export PELMORA_DESKTOP
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
cd "$runner"
if [ "${1:-}" = measure ]; then
  exec node measure.mjs
fi
node --test --test-concurrency=1 --test-timeout=300000 ./*.test.mjs  # a hung page fails its test
