#pragma once

#include "workspace/binary_file.h"

#include <map>

namespace velmora::test {

// Makes the k-th file-system call of one kind fail (k from 1; 0 fails none), counts the calls of every kind, and
// the calls of any kind made after the failure.
class InjectedFault {
public:
    InjectedFault(IoCall kind, int k) : m_kind(kind), m_k(k)
    {
        BinaryFile::setFaultHook([this](IoCall call) {
            if (m_failed)
                ++m_callsAfter;
            const bool fail = ++m_calls[call] == m_k && call == m_kind;
            m_failed = m_failed || fail;
            return fail;
        });
    }
    ~InjectedFault() { BinaryFile::setFaultHook({}); }
    InjectedFault(const InjectedFault&) = delete;
    InjectedFault& operator=(const InjectedFault&) = delete;

    int calls(IoCall kind) const { return m_calls.contains(kind) ? m_calls.at(kind) : 0; }
    bool failed() const { return m_failed; }
    int callsAfterFailure() const { return m_callsAfter; }

private:
    IoCall m_kind;
    int m_k;
    std::map<IoCall, int> m_calls;
    bool m_failed = false;
    int m_callsAfter = 0;
};

} // namespace velmora::test
