# Shared by the install and package checks (sourced).

# Runs an installed game headless from a folder of its own to the home
# screen and writes a screenshot of it: home_run EXE NAME WORK
home_run() {
  local exe="$1" name="$2" work="$3"
  mkdir -p "$work/elsewhere-$name"
  (cd "$work/elsewhere-$name" &&
    "$exe" --headless --seed 7 --frames 200 --ads off --data-dir "$work/data-$name" \
      --cache-dir off --screenshot "$work/home-$name.png" >"$work/out-$name.txt" 2>"$work/log-$name.txt") || {
    echo "$name: the game failed:"
    cat "$work/log-$name.txt"
    return 1
  }
  # the home screen asks for its music once it is up (a debug line: in the
  # log the run keeps in its data folder)
  grep -q 'current clip is not main menu music' "$work/data-$name/pelmora.log" || {
    echo "$name: the game did not reach the home screen:"
    cat "$work/log-$name.txt" "$work/data-$name/pelmora.log"
    return 1
  }
}

# The installed game shows exactly what the same binary shows from its build
# tree: same_home INSTALLED_EXE BUILT_EXE WORK
same_home() {
  home_run "$1" installed "$3" && home_run "$2" built "$3" || return 1
  cmp -s "$3/home-installed.png" "$3/home-built.png" || {
    echo "the installed game's home screen differs from the built one's"
    echo "installed log:"
    cat "$3/log-installed.txt"
    return 1
  }
}
