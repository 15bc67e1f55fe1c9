#!/usr/bin/env python3
"""The include rules between the parts of src/ (make check-layers).

Each folder may include the folders listed for it and nothing else:

  engine    -> engine                       (knows nothing of jewels, needs no window)
  platform  -> engine, platform
  levelmap  -> levelmap                     (the level checker, shared with the tools)
  game      -> engine, levelmap, game       (board, match, level, progress, shell, editor,
                                             scenes; never platform/ or app/)
  app       -> everything

and within the game only scenes/ (the builders) and app/ include scenes/.
Also: GameController::GameState is assigned only inside SetGameState.
One line per fault ("FILE:LINE: ..."); exits 1 when there is one.
"""
import pathlib
import re
import sys

GAME = {"board", "match", "level", "progress", "shell", "editor", "scenes"}
ALLOWED = {
    "engine": {"engine"},
    "platform": {"engine", "platform"},
    "levelmap": {"levelmap"},
    "app": {"engine", "platform", "levelmap", "app"} | GAME,
}
for part in GAME:
    ALLOWED[part] = {"engine", "levelmap"} | (GAME if part == "scenes" else GAME - {"scenes"})

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
STATE_WRITE = re.compile(r"\bGameState\s*(=(?!=)|\+=|-=|\+\+|--)")


def check(root):
    faults = []
    src = root / "src"
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        rel = path.relative_to(src)
        part = rel.parts[0] if len(rel.parts) > 1 else None
        text = path.read_text(encoding="utf-8", errors="replace").splitlines()
        for n, line in enumerate(text, 1):
            m = INCLUDE.match(line)
            if m and part in ALLOWED and "/" in m.group(1):
                target = m.group(1).split("/")[0]
                if (src / target).is_dir() and target not in ALLOWED[part]:
                    faults.append(f"src/{rel}:{n}: {part}/ may not include {m.group(1)}")
            code = line.split("//")[0]
            if part in GAME and STATE_WRITE.search(code):
                inside_setter = rel.as_posix() == "match/GameController.cpp" and code.strip() == "GameState = state;"
                declaration = rel.as_posix() == "match/GameController.h" and "int GameState" in code
                if not inside_setter and not declaration:
                    faults.append(f"src/{rel}:{n}: GameState changes only through SetGameState")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    faults = check(root)
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} layering fault(s); the rules are in tools/layers/check_layers.py")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
