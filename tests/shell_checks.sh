# The checks the command-line test scripts share; a failed one is said and sets fail=1,
# so that a script reports every failure before it exits with $fail.
fail=0
check() { # description, expected, actual
  if [ "$2" != "$3" ]; then echo "FAIL: $1"; echo "  expected: $2"; echo "  actual:   $3"; fail=1; fi
}
contains() { # description, text, needle
  case "$2" in *"$3"*) ;; *) echo "FAIL: $1"; echo "  missing: $3"; echo "  in:      $2"; fail=1 ;; esac
}
