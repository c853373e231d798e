"""Waiting for something a Windows program does in its own time."""

import time

POLL_S = 0.2


def wait_until(condition, timeout):
    """True as soon as condition() holds, else its last answer once timeout seconds passed."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(POLL_S)
    return condition()
