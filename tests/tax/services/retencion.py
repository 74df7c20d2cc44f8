"""What the loopback tax services share: a request held unanswered, and a request's record
written whole."""
import json, os


def hold_unanswered(handler):
    """Holds the handler's request unanswered until the client gives up and closes the
    connection (a minute at most): the stall outlasts whatever time-out the client has, on any
    machine."""
    handler.close_connection = True
    handler.connection.settimeout(60)
    try:
        while handler.connection.recv(1):
            pass
    except OSError:
        pass


def write_whole(path, data):
    """Writes data as JSON at path in one step: a test waiting for the file never reads half."""
    with open(path + ".tmp", "w") as f:
        json.dump(data, f)
    os.replace(path + ".tmp", path)
