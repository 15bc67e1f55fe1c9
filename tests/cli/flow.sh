#!/usr/bin/env bash
# The level flow through the executable with the game's own ads: Escape over
# the level's interstitial leaves no stuck pause, the pause panel's share
# button shares, a house ad's "Play now" opens the ad's page through the
# shell, and the house network fills one interstitial a minute.
set -euo pipefail
exe="$1"
fixtures="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# run NAME FRAMES [options...]: the script NAME.input on a fresh data folder
run() {
  local name="$1" frames="$2"
  shift 2
  mkdir -p "$work/data-$name"
  "$exe" --headless --ads house --seed 5 --data-dir "$work/data-$name" "$@" \
    --input "$fixtures/$name.input" --frames "$frames" --dump-board --log "$work/$name.log" \
    >"$work/$name.out"
}
fail() {
  echo "$1"
  cat "$work/$2.out" "$work/$2.log"
  exit 1
}
has() { grep -qxF "$1" "$work/$2.out" "$work/$2.log"; }

# Escape at 518 closes the interstitial the level started behind; the level
# then shows its first-level popup and holds its clock, with no pause panel.
run stuck_pause 1200
has 'Panel pause' stuck_pause && fail "a pause panel is left over the level" stuck_pause
has 'GameState 0' stuck_pause || fail "the level is not being played" stuck_pause
has 'Panel first-level' stuck_pause || fail "the first-level popup did not open" stuck_pause
has 'GameTime 270' stuck_pause || fail "the clock ran behind the popup" stuck_pause

run pause_share 300 --level 4
link='https://play.google.com/store/apps/details?id=com.pelmora.match3'
has "Share: chooser \"Share Via\", type \"text/plain\", subject \"Pelmora\", text \"Play with me with new free game PelmoraDownload the game on play store at  $link\"" pause_share ||
  fail "the pause panel's share button shared nothing" pause_share
has 'Panel pause' pause_share || fail "Escape on the share sheet left the pause" pause_share
has 'GameState 1' pause_share || fail "Escape on the share sheet resumed the level" pause_share
has 'GameTime 269' pause_share || fail "the clock ran while paused" pause_share

run house_ad_click 400
has "Open URL: $link" house_ad_click || fail "Play now opened nothing" house_ad_click
has 'Admob - HandleInterstitialLeftApplication event received' house_ad_click ||
  fail "Play now did not report leaving the app" house_ad_click
has 'Admob - HandleInterstitialClosed event received' house_ad_click ||
  fail "the card did not close" house_ad_click

run interstitial_cap 700
opened="$(grep -cxF 'Admob - HandleInterstitialOpened event received' "$work/interstitial_cap.log" || true)"
[[ "$opened" == 1 ]] || fail "$opened interstitials shown within a minute" interstitial_cap
has 'Admob - HandleInterstitialFailedToLoad event received with message: No fill' interstitial_cap ||
  fail "the request inside the cap was not answered No fill" interstitial_cap
echo "no stuck pause, the pause panel shares, Play now opens the ad's page, one interstitial a minute"
