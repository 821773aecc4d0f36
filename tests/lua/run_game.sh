#!/bin/sh
# Runs a test game and prints its exit status when it is not 0. A test with a pass expression
# has its status ignored by CTest, so the status has to reach the output for its fail expression.
"$@"
status=$?
if [ "$status" -ne 0 ]; then
    echo "test game exited with status $status"
fi
exit "$status"
