# Sourced by run.sh and test.sh: installs the Debian packages that are missing, quietly
# when there is nothing to do.

# install_missing_packages LIST...: the packages named in scripts/packages/LIST.list.
install_missing_packages() {
    local list package missing=()
    for list in "$@"; do
        while read -r package; do
            package=${package%%#*}
            package=${package//[[:space:]]/}
            [ -n "$package" ] || continue
            dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$' ||
                missing+=("$package")
        done <"scripts/packages/$list.list"
    done
    [ "${#missing[@]}" -eq 0 ] && return 0

    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq >/dev/null
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# install_node_modules: the web tests' npm packages, as tests/window/web/package-lock.json
# pins them. None downloads a browser: the tests drive Debian's Chromium.
install_node_modules() {
    local dir=tests/window/web
    local installed=$dir/node_modules/.package-lock.json
    [ -f "$installed" ] && [ "$installed" -nt "$dir/package-lock.json" ] && return 0
    if ! command -v npm >/dev/null; then
        local sudo=()
        [ "$(id -u)" -ne 0 ] && sudo=(sudo)
        "${sudo[@]}" apt-get install -y -qq --no-install-recommends npm >/dev/null
    fi
    echo "Installing the web tests' npm packages"
    (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
}

# all_package_lists: the names of every list, for a set-up that runs everything.
all_package_lists() {
    local file
    for file in scripts/packages/*.list; do
        basename "$file" .list
    done
}

# build DIR [cmake options...]: configure once, then build with both cores.
build() {
    local dir=$1
    shift
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    fi
    cmake --build "$dir" -j2 -- --no-print-directory >/dev/null
}

# ensure_locales NAME...: generates the given UTF-8 locales (e.g. ja_JP.UTF-8) if missing.
ensure_locales() {
    local name wanted missing=()
    for name in "$@"; do
        wanted=$(echo "${name/UTF-8/utf8}" | tr '[:upper:]' '[:lower:]')
        locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | grep -qx "$wanted" || missing+=("$name")
    done
    [ "${#missing[@]}" -eq 0 ] && return 0

    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Generating locales: ${missing[*]}"
    for name in "${missing[@]}"; do
        "${sudo[@]}" sed -i "s/^# *\($name UTF-8\)/\1/" /etc/locale.gen
        grep -q "^$name UTF-8" /etc/locale.gen ||
            echo "$name UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    done
    "${sudo[@]}" locale-gen >/dev/null
}
