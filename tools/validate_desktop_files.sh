#!/usr/bin/env bash
# Validates the desktop entry or the AppStream metainfo file, failing on any
# error or warning; prints what the validator says.
# Usage: tools/validate_desktop_files.sh desktop FILE | metainfo FILE
set -euo pipefail

kind=${1:?usage: validate_desktop_files.sh desktop|metainfo FILE}
file=${2:?usage: validate_desktop_files.sh desktop|metainfo FILE}
case $kind in
    desktop)
        # It exits 0 on warnings and hints; the entry is to have none.
        report=$(desktop-file-validate "$file" 2>&1) || { echo "$report"; exit 1; }
        [ -z "$report" ] || { echo "$report"; exit 1; }
        echo "desktop-file-validate: $file: no errors, warnings or hints"
        ;;
    metainfo)
        # The project has no web domain of its own to name its component
        # after, so the ID is the plain name of its desktop entry: that one
        # advice of the validator is shown, not failed on.
        appstreamcli validate --no-net \
            --override=cid-desktopapp-is-not-rdns=info "$file"
        # Software centres show who made the game: AppStream 1.0 reads
        # <developer>, older ones <developer_name>; this validator knows only
        # the latter.
        for tag in '<developer id="[a-z.]*">' '<developer_name>'; do
            grep -q "$tag" "$file" || { echo "$file: no $tag"; exit 1; }
        done
        ;;
    *)
        echo "validate_desktop_files: unknown kind '$kind' (use desktop or metainfo)" >&2
        exit 2
        ;;
esac
