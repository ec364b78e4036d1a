# Sourced by the scripts that build against the real price feed. Feed credentials come from
# ORLIX_FEED_CREDENTIALS (form-encoded, "name=value&...") or the build folder's CMake cache.
#   feed_credentials_configured <build folder>   true when either has them
#   feed_credentials_options <build folder>      sets the array credentials_options: the CMake
#                                                options that hand them over, in an initial cache
#                                                file of the user's own, never on a command line
#                                                (remove "<build folder>/credentials.cmake" after
#                                                configuring)

feed_credentials_configured() {
  local cached=""
  if [ -f "$1/CMakeCache.txt" ]; then
    cached=$(sed -n 's/^ORLIX_FEED_CREDENTIALS:STRING=//p' "$1/CMakeCache.txt")
  fi
  [ -n "${ORLIX_FEED_CREDENTIALS:-}" ] || [ -n "$cached" ]
}

feed_credentials_options() {
  credentials_options=()
  if [ -n "${ORLIX_FEED_CREDENTIALS:-}" ]; then
    mkdir -p "$1"
    (umask 077 && printf 'set(ORLIX_FEED_CREDENTIALS [==[%s]==] CACHE STRING "" FORCE)\n' \
      "$ORLIX_FEED_CREDENTIALS" >"$1/credentials.cmake")
    credentials_options=(-C "$1/credentials.cmake")
  fi
}
