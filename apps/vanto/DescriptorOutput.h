#pragma once
// Standard output as a stream that remembers why a write failed: a full disk
// or a closed pipe must end the run with "write error: REASON", not pass for
// a complete output.

#include <unistd.h>

#include <cerrno>
#include <streambuf>
#include <string>

namespace vanto::cli {

class DescriptorOutput : public std::streambuf {
public:
    explicit DescriptorOutput(int descriptor) : m_descriptor(descriptor) {
        setp(m_buffer, m_buffer + sizeof m_buffer);
    }
    ~DescriptorOutput() override { sync(); }
    DescriptorOutput(const DescriptorOutput&) = delete;
    DescriptorOutput& operator=(const DescriptorOutput&) = delete;

    // The errno of the first failed write; 0 while every write went through.
    int error() const { return m_error; }

protected:
    int_type overflow(int_type c) override {
        if (!drain()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain() {
        const char* next = pbase();
        while (next < pptr() && m_error == 0) {
            const ssize_t written = ::write(m_descriptor, next, static_cast<std::size_t>(pptr() - next));
            if (written > 0) {
                next += written;
            } else if (written < 0 && errno == EINTR) {
                continue;
            } else {
                m_error = written < 0 ? errno : EIO;
            }
        }
        setp(m_buffer, m_buffer + sizeof m_buffer);
        return m_error == 0;
    }

    int m_descriptor;
    int m_error = 0;
    char m_buffer[65536];
};

}  // namespace vanto::cli
