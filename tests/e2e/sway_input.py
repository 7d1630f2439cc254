#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Real keys and clicks on sway, through the compositor: a virtual pointer and a virtual keyboard
(zwlr_virtual_pointer_v1, zwp_virtual_keyboard_v1), kept by one small daemon for the desktop's life
(devices made afresh for each command would change the seat under the program every time).
  sway_input.py serve SOCKET WIDTH HEIGHT      (WAYLAND_DISPLAY and XDG_RUNTIME_DIR set)
  sway_input.py SOCKET key NAME...             keysym names on the US layout: Tab space Return Left
  sway_input.py SOCKET click X Y               screen pixels, the left button"""
import array
import ctypes
import os
import socket
import struct
import sys
import time

xkb = ctypes.CDLL('libxkbcommon.so.0')
for name in ('xkb_context_new', 'xkb_keymap_new_from_names', 'xkb_keymap_get_as_string'):
    getattr(xkb, name).restype = ctypes.c_void_p
xkb.xkb_keymap_new_from_names.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int]
xkb.xkb_keymap_get_as_string.argtypes = [ctypes.c_void_p, ctypes.c_int]
xkb.xkb_keymap_key_get_syms_by_level.argtypes = [
    ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint,
    ctypes.POINTER(ctypes.POINTER(ctypes.c_uint32))]
BTN_LEFT = 0x110


class Keyboard:
    """The default (US) keymap as text, and the evdev code of each unshifted keysym on it."""

    def __init__(self):
        self.keymap = xkb.xkb_keymap_new_from_names(xkb.xkb_context_new(0), None, 0)
        self.codes = {}
        for keycode in range(8, 256):
            syms = ctypes.POINTER(ctypes.c_uint32)()
            for i in range(xkb.xkb_keymap_key_get_syms_by_level(self.keymap, keycode, 0, 0,
                                                                ctypes.byref(syms))):
                self.codes.setdefault(syms[i], keycode - 8)

    def text(self):
        return ctypes.string_at(xkb.xkb_keymap_get_as_string(self.keymap, 1)) + b'\0'

    def code(self, name):
        sym = xkb.xkb_keysym_from_name(name.encode(), 0)
        if sym not in self.codes:
            raise ValueError('no key %r on the US layout without Shift' % name)
        return self.codes[sym]


class Connection:
    """Just enough of the Wayland wire protocol to bind globals and send requests."""

    def __init__(self):
        path = os.path.join(os.environ['XDG_RUNTIME_DIR'], os.environ['WAYLAND_DISPLAY'])
        self.sock = socket.socket(socket.AF_UNIX)
        self.sock.connect(path)
        self.last_id, self.globals = 2, {}
        self.send(1, 1, 'u', 2)  # wl_display.get_registry
        self.roundtrip()

    def new_id(self):
        self.last_id += 1
        return self.last_id

    def send(self, obj, opcode, fmt='', *args, fd=None):
        body = b''
        for kind, value in zip(fmt, args):
            if kind == 's':
                data = value.encode() + b'\0'
                body += struct.pack('<I', len(data)) + data + b'\0' * (-len(data) % 4)
            else:
                body += struct.pack('<I', value)
        header = struct.pack('<II', obj, (8 + len(body)) << 16 | opcode)
        fds = [(socket.SOL_SOCKET, socket.SCM_RIGHTS, array.array('i', [fd]))] if fd else []
        self.sock.sendmsg([header + body], fds)

    def roundtrip(self):
        done = self.new_id()
        self.send(1, 0, 'u', done)  # wl_display.sync
        buf = b''
        while True:
            buf += self.sock.recv(65536)
            while len(buf) >= 8:
                obj, word = struct.unpack('<II', buf[:8])
                size, opcode = word >> 16, word & 0xffff
                if len(buf) < size:
                    break
                body, buf = buf[8:size], buf[size:]
                if obj == 1 and opcode == 0:
                    raise RuntimeError('wayland error %r' % body)
                if obj == 2 and opcode == 0:  # wl_registry.global: name, interface, version
                    number, length = struct.unpack('<II', body[:8])
                    iface = body[8:7 + length].decode()
                    version = struct.unpack('<I', body[8 + length + (-length % 4):][:4])[0]
                    self.globals[iface] = (number, version)
                if obj == done:
                    return

    def bind(self, iface, version):
        number, offered = self.globals[iface]
        obj = self.new_id()
        self.send(2, 0, 'usuu', number, iface, min(version, offered), obj)
        return obj


def millis():
    return int(time.monotonic() * 1000) & 0xffffffff


class Devices:
    def __init__(self, width, height):
        self.wl, self.keys, self.size = Connection(), Keyboard(), (width, height)
        seat = self.wl.bind('wl_seat', 1)
        pointers = self.wl.bind('zwlr_virtual_pointer_manager_v1', 1)
        keyboards = self.wl.bind('zwp_virtual_keyboard_manager_v1', 1)
        self.pointer = self.wl.new_id()
        self.wl.send(pointers, 0, 'uu', 0, self.pointer)
        self.keyboard = self.wl.new_id()
        self.wl.send(keyboards, 0, 'uu', seat, self.keyboard)
        text = self.keys.text()
        fd = os.memfd_create('keymap')
        os.write(fd, text)
        self.wl.send(self.keyboard, 0, 'uu', 1, len(text), fd=fd)  # keymap: xkb v1
        os.close(fd)
        self.wl.roundtrip()

    def key(self, name):
        code = self.keys.code(name)
        for down in (1, 0):
            self.wl.send(self.keyboard, 1, 'uuu', millis(), code, down)
            self.wl.roundtrip()
            time.sleep(0.04)

    def click(self, x, y):
        self.wl.send(self.pointer, 1, 'uuuuu', millis(), x, y, *self.size)  # motion_absolute
        self.wl.send(self.pointer, 4)  # frame
        self.wl.roundtrip()
        time.sleep(0.05)
        for down in (1, 0):
            self.wl.send(self.pointer, 2, 'uuu', millis(), BTN_LEFT, down)
            self.wl.send(self.pointer, 4)
            self.wl.roundtrip()
            time.sleep(0.08)


def serve(path, width, height):
    devices = Devices(int(width), int(height))
    server = socket.socket(socket.AF_UNIX)
    server.bind(path)
    server.listen(4)
    while True:
        conn, _ = server.accept()
        with conn:
            words = conn.makefile().readline().split()
            try:
                if words[0] == 'key':
                    for name in words[1:]:
                        devices.key(name)
                elif words[0] == 'click':
                    devices.click(int(words[1]), int(words[2]))
                conn.sendall(b'ok\n')
            except (ValueError, IndexError, KeyError) as error:
                conn.sendall(('error: %s\n' % error).encode())


def send(path, words):
    conn = socket.socket(socket.AF_UNIX)
    conn.connect(path)
    conn.sendall((' '.join(words) + '\n').encode())
    reply = conn.makefile().readline().strip()
    if reply != 'ok':
        sys.exit(reply or 'no answer from the input daemon')


if __name__ == '__main__':
    if len(sys.argv) == 5 and sys.argv[1] == 'serve':
        serve(*sys.argv[2:])
    elif len(sys.argv) >= 3:
        send(sys.argv[1], sys.argv[2:])
    else:
        sys.exit(__doc__)
