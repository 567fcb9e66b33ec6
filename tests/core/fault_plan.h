#pragma once

#include "workspace/binary_file.h"

#include <map>

namespace velmora::test {

// Makes the k-th call of one kind fail (k from 1; 0 fails none) and counts the calls of every kind, while it lives.
class FaultPlan {
public:
    FaultPlan(IoCall kind, int k) : m_kind(kind), m_k(k)
    {
        BinaryFile::setFaultHook([this](IoCall call) { return ++m_calls[call] == m_k && call == m_kind; });
    }
    ~FaultPlan() { BinaryFile::setFaultHook({}); }
    FaultPlan(const FaultPlan&) = delete;
    FaultPlan& operator=(const FaultPlan&) = delete;
    int calls(IoCall kind) const { return m_calls.contains(kind) ? m_calls.at(kind) : 0; }

private:
    IoCall m_kind;
    int m_k;
    std::map<IoCall, int> m_calls;
};

} // namespace velmora::test
