#!/bin/bash
# Messages belong to the windows' layer: no file of the core library
# (foundation/core) or of a program's data layer (any model/ folder) includes
# a widgets header or shows a message itself. They report typed results and
# the windows show them.
#
# Usage: check-layers.sh SOURCE_DIR. Prints every offending line; fails when
# there is one.
set -u
src=${1:?source folder}
cd "$src" || exit 2

# The presenter itself: pub_LANG declares and defines ShowMessage, which hands
# a message to the presenter that the window layer installs.
exempt=(foundation/core/language/pub_LANG.h foundation/core/language/pub_LANG.cpp foundation/core/language/ReasonMessages.h)

widgetsHeaders=$(cd foundation/widgets && ls *.h | sed 's/\./\\./g' | paste -sd'|')
includes="#[[:space:]]*include[[:space:]]*(<(QtWidgets/[^>]*|QWidget|QMessageBox|QDialog|QApplication|QMainWindow)>|\"(${widgetsHeaders})\")"
# The message-showing functions of the foundation, of the editors' own file
# access and of Qt.
calls="(\\b|::)(ShowMessage|ShowReason|ShowMessageBox|MsgBox|ShowNumberedMessage|ShowFormMessage|ShowBuiltInText|ShowServiceError|Notify)[[:space:]]*\\(|pub_LANG::Present[[:space:]]*\\(|QMessageBox"

status=0
files=$( { find foundation/core -type f; find . -path ./build -prune -o -path './build*' -prune -o -type d -name model -print |
           while read -r d; do find "$d" -type f; done; } | sed 's|^\./||' | grep -E '\.(h|cpp)$' | sort -u)
for f in $files; do
    skip=
    for e in "${exempt[@]}"; do [[ $f == "$e" ]] && skip=1; done
    [[ -n $skip ]] && continue
    # Comments may name what they like.
    hits=$(sed 's|//.*||' "$f" | grep -nE "$includes|$calls")
    if [[ -n $hits ]]; then
        echo "$f shows messages or uses widgets:"
        echo "$hits" | sed 's/^/    /'
        status=1
    fi
done
[[ -z $files ]] && { echo "no files found under $src"; status=2; }
exit $status
