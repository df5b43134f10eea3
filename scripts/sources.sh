# The distribution's source packages of the libraries that the programs are built with, rather than
# linked to as installed, unpacked under build/sources.
# shellcheck shell=bash

sources=$PWD/build/sources
apt_state=$PWD/build/apt

# Runs apt-get on a private copy of the system's source lists that asks for source packages.
private_apt() {
    apt-get -qq -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_state/sources" \
        -o Dir::State::Lists="$apt_state/lists" -o Dir::Cache="$apt_state/cache" \
        -o APT::Sandbox::User="$(id -un)" "$@"
}

prepare_private_apt() {
    mkdir -p "$apt_state"/{sources,lists/partial,cache}
    local list
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.{list,sources}; do
        [[ -e $list ]] || continue
        sed -E -e '/^deb-src /d' -e 's/^deb /deb-src /' -e 's/^Types:.*/Types: deb-src/' "$list" \
            >"$apt_state/sources/$(basename "$list")"
    done
    private_apt update || echo "Some package lists could not be refreshed." >&2
}

# Unpacks a source package into $sources/<package>. Every file is checked against apt's signed index.
# Mirrors do not always hold the distribution's patches; then the upstream release is built as it is.
fetch_source() {
    local package=$1 downloads=$apt_state/downloads/$1 uri file hash complete=true
    rm -rf "$downloads"
    mkdir -p "$downloads" "$sources"
    while read -r uri file _ hash; do
        /usr/lib/apt/apt-helper -qq -o APT::Sandbox::User="$(id -un)" \
            download-file "${uri//\'/}" "$downloads/$file" "$hash" &>/dev/null || complete=false
    done < <(private_apt source --print-uris "$package" | grep "^'")

    local release description=("$downloads"/*.dsc)
    release=$(compgen -G "$downloads/*.orig.tar.*z*" | grep -v '\.asc$') ||
        fail "cannot fetch the source of $package"
    if $complete; then
        dpkg-source -q --no-check -x "${description[0]}" "$downloads/tree" >/dev/null
        echo "$package: $(basename "${description[0]}" .dsc), with the distribution's patches"
    else
        mkdir "$downloads/tree"
        tar -xf "$release" -C "$downloads/tree" --strip-components=1
        echo "$package: $(basename "$release"), without the distribution's patches"
    fi | tee "$sources/$package.origin"
    # Dated alike, generated build files count as up to date, and autotools are not called for.
    find "$downloads/tree" -exec touch -h -r "$sources/$package.origin" {} +
    mv "$downloads/tree" "$sources/$package"
}

# Unpacks each source package that is not unpacked yet.
fetch_sources() {
    local package prepare=prepare_private_apt
    for package in "$@"; do
        [[ ! -d $sources/$package ]] || continue
        $prepare
        prepare=true
        fetch_source "$package"
    done
}

# Mimalloc 2.0.9 decommits the pages that a thread frees with a delay, and then only once their
# segment next gives out a page, frees one after the delay, or is abandoned: an idle thread's
# segments would keep them for good, since even a forced collection leaves them. This change has
# the forced collection decommit the delayed pages of all the calling thread's segments at once.
# Every segment with such pages holds them as free spans, which are all in the thread's own queues.
patch_mimalloc() {
    patch -s -d "$1" -p1 <<'END'
--- a/src/segment.c
+++ b/src/segment.c
@@ -400,8 +400,13 @@
 
 // called by threads that are terminating 
 void _mi_segment_thread_collect(mi_segments_tld_t* tld) {
-  MI_UNUSED(tld);
-  // nothing to do
+  // on a forced collect too: decommit the delayed ranges of this thread's segments now; they are
+  // free spans, which are all in this thread's span queues
+  for (size_t bin = 0; bin <= MI_SEGMENT_BIN_MAX; bin++) {
+    for (mi_slice_t* slice = tld->spans[bin].first; slice != NULL; slice = slice->next) {
+      mi_segment_delayed_decommit(_mi_ptr_segment(slice), true, tld->stats);
+    }
+  }
 }
 
 
END
}
