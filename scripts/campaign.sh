#!/usr/bin/env bash
# The slow proof that every level can be won: the bot plays every family from a fresh save,
# headless, through the real menus (classic, tank and the three advanced tiers 1-20, the air
# family 1-20 with each of its three cards, the six open-world tasks), then free mode for a
# while (it has no end). Prints each run's summary and a table; exits 1 unless every planned
# level was won within its three tries. Not part of the default test run: configure with
# -DISH_CAMPAIGN=ON for the CTest test `bot_campaign` (label "campaign"), or run this directly.
#   scripts/campaign.sh [IRONSHIFT] [FAMILY...]   FAMILY: classic tank adv0 adv1 adv2 air0 air1 air2 open free
# ISH_CAMPAIGN_JOBS runs that many families at once (default 2; the runs are niced),
# ISH_CAMPAIGN_OUT keeps the summaries (JSON, for `ironshift map`) and logs there,
# ISH_CAMPAIGN_SEED plays with another seed of the game's random source (default 1).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${1:-$root/build/bin/ironshift}"
[ $# -gt 0 ] && shift
families=("$@")
[ ${#families[@]} -gt 0 ] || families=(classic tank adv0 adv1 adv2 air0 air1 air2 open free)
jobs="${ISH_CAMPAIGN_JOBS:-2}"
seed="${ISH_CAMPAIGN_SEED:-1}"
out="${ISH_CAMPAIGN_OUT:-$(mktemp -d -t ironshift-campaign.XXXXXX)}"
mkdir -p "$out"
[ -x "$game" ] || { echo "campaign: no game at $game (build the ironshift target first)" >&2; exit 2; }

args_of() {
  case "$1" in
    classic) echo "--mode classic --levels 1-20" ;;
    tank) echo "--mode tank --levels 1-20" ;;
    adv[0-2]) echo "--mode advanced --tier ${1#adv} --levels 1-20" ;;
    air[0-2]) echo "--mode air --card ${1#air} --levels 1-20" ;;
    open) echo "--mode open --levels 1-6" ;;
    free) echo "--mode free --seconds 300" ;;
    *) return 1 ;;
  esac
}

play() {
  local f="$1" save
  save="$(mktemp -d -t ironshift-save.XXXXXX)"  # a fresh save: nothing unlocked, no coins
  # shellcheck disable=SC2046
  nice "$game" run --bot $(args_of "$f") --seed "$seed" --data-dir "$save" --summary "$out/$f.json" >"$out/$f.log" 2>&1 || true
  rm -rf "$save"
}

for f in "${families[@]}"; do
  args_of "$f" >/dev/null || { echo "campaign: unknown family $f" >&2; exit 2; }
done
echo "campaign: ${families[*]} ($jobs at a time, seed $seed); summaries and logs in $out"
running=0
for f in "${families[@]}"; do
  play "$f" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n || true; running=$((running - 1)); fi
done
wait

status=0
printf '\n%-8s %-14s %-8s %s\n' family won/planned entries "game time"
for f in "${families[@]}"; do
  line="$(grep -m1 '^bot:' "$out/$f.log" || true)"
  # "bot: N level(s) played, W won, L lost; G s of game time ..."
  entries="$(sed -n 's/^bot: \([0-9]*\) level.*/\1/p' <<<"$line")"
  won="$(sed -n 's/.* \([0-9]*\) won,.*/\1/p' <<<"$line")"
  secs="$(sed -n 's/.*; \([0-9.]*\) s of game time.*/\1/p' <<<"$line")"
  case "$f" in
    classic | tank | adv* | air*) planned=20 ;;
    open) planned=6 ;;
    free) planned=0 ;;
  esac
  if [ "$f" = free ]; then
    printf '%-8s %-14s %-8s %s s (free mode has no end)\n' "$f" "-" "${entries:-?}" "${secs:-?}"
    continue
  fi
  printf '%-8s %-14s %-8s %s s\n' "$f" "${won:-0}/$planned" "${entries:-?}" "${secs:-?}"
  if [ "${won:-0}" != "$planned" ]; then
    status=1
    echo "  $f: $(grep -m1 '^stopped:' "$out/$f.log" || echo "no summary; see $out/$f.log")"
  fi
done
exit "$status"
