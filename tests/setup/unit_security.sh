#!/bin/sh
# The service units as the build configured them (from contrib/*.in), rated by systemd's own
# security analysis: each must come out at LIMIT or lower (default 2.5, "OK"), and keep the
# settings the shared data folder depends on. Exit code 77 (ctest: skipped) where systemd-analyze
# is missing or too old for --offline.
# Usage: unit_security.sh UNIT-FOLDER [LIMIT]
set -eu
units=$1
limit=${2:-2.5}

if ! command -v systemd-analyze >/dev/null 2>&1; then
    echo "SKIPPED: systemd-analyze is not installed (Debian package systemd):" \
         "the units are not rated"
    exit 77
fi
if ! systemd-analyze security --help 2>/dev/null | grep -q -- '--offline'; then
    echo "SKIPPED: $(systemd-analyze --version | head -n 1) has no 'security --offline'" \
         "(systemd 250 or newer)"
    exit 77
fi

failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

# The template is rated as the instance the README starts (rirezord@pbx1).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$units/rirezord.service" "$work/rirezord.service"
cp "$units/rirezord@.service" "$work/rirezord@pbx1.service"

for unit in rirezord.service rirezord@pbx1.service; do
    file=$work/$unit
    report=$work/$unit.security
    if ! systemd-analyze security --offline=yes --no-pager "$file" >"$report" 2>&1; then
        # A unit above systemd's own threshold (default 100) or one it cannot read.
        cat "$report"
        fail "$unit: systemd-analyze security failed"
        continue
    fi
    score=$(sed -n 's/^.*Overall exposure level for [^:]*: \([0-9][0-9.]*\) .*$/\1/p' "$report")
    if [ -z "$score" ]; then
        cat "$report"
        fail "$unit: no overall exposure level in the report"
        continue
    fi
    echo "$unit: exposure $score (at most $limit)"
    if ! awk -v s="$score" -v l="$limit" 'BEGIN { exit !(s + 0 <= l + 0) }'; then
        grep '✗' "$report" || true
        fail "$unit: exposure $score is above $limit"
    fi

    # What the shared folder needs: files 0660, the folder 2770 made by systemd, the rest of the
    # file system read-only but the lock folder.
    case $unit in
        rirezord.service) state=rirezor ;;
        *) state='rirezor/%i' ;;
    esac
    for line in 'UMask=0007' "StateDirectory=$state" 'StateDirectoryMode=2770' \
                'ProtectSystem=strict' 'ReadWritePaths=-/run/lock' 'User=rirezor' \
                'Group=rirezor' 'SupplementaryGroups=dialout' 'RestrictSUIDSGID=yes'; do
        grep -qxF "$line" "$file" || fail "$unit: no line $line"
    done
done

[ "$failed" -eq 0 ] || exit 1
echo "both units rated $limit or lower"
