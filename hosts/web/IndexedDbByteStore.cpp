#include "hosts/web/IndexedDbByteStore.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace zorblent {

namespace {

// Long enough for a browser writing a theme's 11 MB to a slow phone's storage.
constexpr double kMostWaitMs = 20000.0;

// What the page writes back: done (0 until answered), the malloc'd bytes read and their size, and
// a malloc'd error text (0 for none).
struct Answer {
    alignas(4) std::int32_t done = 0;
    std::int32_t bytes = 0;
    std::int32_t size = 0;
    std::int32_t error = 0;
};

// The bodies below are JavaScript, which the C++ formatter would break.
// clang-format off
void AskRead(Answer* answer, const char* name) {
    MAIN_THREAD_ASYNC_EM_ASM({
        const answer = $0 >> 2;
        window.zorblentStore.read(UTF8ToString($1), function (bytes, error) {
            if (bytes) {
                const at = _malloc(bytes.length);
                HEAPU8.set(bytes, at);
                HEAP32[answer + 1] = at;
                HEAP32[answer + 2] = bytes.length;
            }
            HEAP32[answer + 3] = error ? stringToNewUTF8(error) : 0;
            Atomics.store(HEAP32, answer, 1);
            Atomics.notify(HEAP32, answer);
        });
    }, answer, name);
}

void AskWrite(Answer* answer, const char* name, const char* bytes, int size) {
    MAIN_THREAD_ASYNC_EM_ASM({
        const answer = $0 >> 2;
        window.zorblentStore.write(UTF8ToString($1), HEAPU8.slice($2, $2 + $3), function (error) {
            HEAP32[answer + 3] = error ? stringToNewUTF8(error) : 0;
            Atomics.store(HEAP32, answer, 1);
            Atomics.notify(HEAP32, answer);
        });
    }, answer, name, bytes, size);
}

void AskRemove(Answer* answer, const char* name) {
    MAIN_THREAD_ASYNC_EM_ASM({
        const answer = $0 >> 2;
        window.zorblentStore.remove(UTF8ToString($1), function (error) {
            HEAP32[answer + 3] = error ? stringToNewUTF8(error) : 0;
            Atomics.store(HEAP32, answer, 1);
            Atomics.notify(HEAP32, answer);
        });
    }, answer, name);
}
// clang-format on

// Waits for the page's answer; false when none came in time (the answer, if it comes, then writes
// into an Answer that is kept alive on purpose rather than freed under it).
bool Wait(Answer& answer) {
    const double deadline = emscripten_get_now() + kMostWaitMs;
    auto* done = reinterpret_cast<std::atomic<std::int32_t>*>(&answer.done);
    while (done->load(std::memory_order_acquire) == 0) {
        const double left = deadline - emscripten_get_now();
        if (left <= 0.0) return false;
        emscripten_futex_wait(&answer.done, 0, left);
    }
    return true;
}

std::string TakeText(std::int32_t address) {
    if (address == 0) return {};
    char* text = reinterpret_cast<char*>(static_cast<std::uintptr_t>(address));
    std::string out = text;
    std::free(text);
    return out;
}

// The answer of a call made from here, or null on the page's thread. An answer that did not come
// in time is left allocated: the page may still write into it.
template <typename Ask>
Answer* Call(Ask ask) {
    if (emscripten_is_main_browser_thread()) return nullptr;
    auto* answer = new Answer;
    ask(answer);
    if (!Wait(*answer)) return nullptr;
    return answer;
}

}  // namespace

bool IndexedDbByteStore::Read(std::string_view name, std::string* bytes) {
    const std::string key(name);
    Answer* answer = Call([&](Answer* a) { AskRead(a, key.c_str()); });
    if (answer == nullptr) return false;
    const bool found = answer->bytes != 0;
    if (found) {
        const auto* data = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(answer->bytes));
        bytes->assign(data, static_cast<std::size_t>(answer->size));
        std::free(const_cast<char*>(data));
    }
    TakeText(answer->error);
    delete answer;
    return found;
}

bool IndexedDbByteStore::Write(std::string_view name, std::string_view bytes, std::string* error) {
    const std::string key(name);
    Answer* answer = Call([&](Answer* a) { AskWrite(a, key.c_str(), bytes.data(), static_cast<int>(bytes.size())); });
    if (answer == nullptr) {
        *error = key + ": the browser's storage did not answer (or was asked from the page's thread)";
        return false;
    }
    const std::string problem = TakeText(answer->error);
    delete answer;
    if (problem.empty()) return true;
    *error = key + ": the browser's storage refused the write: " + problem;
    return false;
}

void IndexedDbByteStore::Remove(std::string_view name) {
    const std::string key(name);
    Answer* answer = Call([&](Answer* a) { AskRemove(a, key.c_str()); });
    if (answer == nullptr) return;
    TakeText(answer->error);
    delete answer;
}

}  // namespace zorblent
