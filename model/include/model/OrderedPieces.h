#pragma once
#include <cstddef>
#include <functional>
#include <string>

/// Makes the pieces 0 .. pieces - 1 of a text on a few threads at once and hands each on,
/// in order, on the calling thread as soon as it and all before it are made; while the next
/// one is not made, the calling thread makes one too. At most `waiting` pieces are made and
/// not yet handed on, so what is held stays a few pieces, never the whole text.
///
/// make(piece, out) appends the piece's text to out, which comes empty but keeps the room
/// of the piece made in it before. It runs on several threads at once, so it must only read
/// what the pieces share. hand(text) returns false to stop: nothing after it is handed on.
/// False when hand stopped. When a make throws, nothing after it is handed on and the
/// exception is thrown again on the calling thread once every thread has ended, so none
/// leaves its thread. With no threads, or a single piece, the calling thread does
/// everything itself and no thread is started.
bool MakeInOrder(size_t pieces, size_t threads, size_t waiting,
                 const std::function<void(size_t piece, std::string& out)>& make,
                 const std::function<bool(const std::string& text)>& hand);
