#!/usr/bin/python3
"""Stands in for logind on the bus at $DBUS_SYSTEM_BUS_ADDRESS: notes each PowerOff call and
its interactive flag in LOG, then refuses it as polkit would without the right.
Usage: fake_logind.py LOG"""
import os
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

log = sys.argv[1]
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.bus.BusConnection(os.environ["DBUS_SYSTEM_BUS_ADDRESS"])


class Manager(dbus.service.Object):
    @dbus.service.method("org.freedesktop.login1.Manager", in_signature="b", out_signature="")
    def PowerOff(self, interactive):
        with open(log, "a") as f:
            f.write(f"PowerOff interactive={bool(interactive)}\n")
        raise dbus.exceptions.DBusException(
            "Interactive authentication required.",
            name="org.freedesktop.DBus.Error.InteractiveAuthorizationRequired")


name = dbus.service.BusName("org.freedesktop.login1", bus)
Manager(bus, "/org/freedesktop/login1")
print("ready", flush=True)
GLib.MainLoop().run()
