#!/bin/sh
# scripts/soak.sh (the folder scripts/ is $1) plays its rounds through a stand-in for the tools of a
# build: a player that finishes each round at once and tells its memory as autoplay does. The soak
# asks the player for its rounds and passes only when that many finished, none with more memory than
# the first.
scripts=$1
build=$(mktemp -d) || exit 1
trap 'rm -rf "$build"' EXIT
mkdir "$build/tests"
printf '#!/bin/sh\nmkdir -p "$1"\n' > "$build/tests/make-test-gamedata"
# STANDIN: "rounds" plays the rounds it is asked for (--min-loops, else one), "one" only one, "grows"
# the rounds asked for, each ending with more memory.
cat > "$build/tests/autoplay" <<'PLAYER'
#!/bin/sh
rounds=1
while [ $# -gt 0 ]; do
  [ "$1" = --min-loops ] && rounds=$2
  shift
done
[ "$STANDIN" = one ] && rounds=1
i=1
while [ "$i" -le "$rounds" ]; do
  rss=100000
  [ "$STANDIN" = grows ] && rss=$((100000 + 50000 * i))
  echo "autoplay: loop $i done, rss $rss kB, heap 250 kB"
  i=$((i + 1))
done
PLAYER
chmod +x "$build/tests/make-test-gamedata" "$build/tests/autoplay"

fail=0
# standin, QW_SOAK_ROUNDS, expected exit status, expected last line
check() {
  out=$(STANDIN=$1 QW_SOAK_ROUNDS=$2 QW_BUILD_DIR=$build QW_SOAK_SEED=1 bash "$scripts/soak.sh" 0 2>&1)
  status=$?
  last=$(printf '%s\n' "$out" | tail -n 1)
  case "$last" in
    $4) [ "$status" = "$3" ] && return ;;
  esac
  echo "STANDIN=$1 QW_SOAK_ROUNDS=$2: exit status $status (not $3), last line '$last' (not '$4')"
  fail=1
}
check rounds 3 0 'soak: passed, 3 rounds, first round ended with 100000 kB resident*'
check rounds 5 0 'soak: passed, 5 rounds, *'
check one 3 1 'soak: FAILED: 1 rounds finished, 3 needed'
check grows 3 1 'soak: FAILED: a round ended with 200000 kB resident, the first with 150000 kB (seed 1)'
check rounds 1 2 'soak: QW_SOAK_ROUNDS must be a whole number of at least 2*'
exit $fail
