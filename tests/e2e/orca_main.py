"""Starts Orca as /usr/bin/orca does, with two differences the tests need: the debug log
is line-buffered, so that every utterance is in the file as it is spoken, and there is no
check for other Orcas of the same user (that check would end this one, or with --replace
end the others, when test runs share a machine).

Usage: python3 orca_main.py LOGFILE
"""

import sys

from orca import debug


def main(log_path):
    debug.debugLevel = debug.LEVEL_INFO  # every SPEECH OUTPUT line, without event dumps
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(log_path, "w", buffering=1, encoding="utf-8")

    from orca import orca
    manager = orca.getSettingsManager()
    manager.activate(None, {})
    return orca.main()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
