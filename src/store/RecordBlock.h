#pragma once

#include "store/Records.h"

#include <atomic>
#include <cstddef>
#include <memory>

// The deciphered records of a file as it is read, kept together in one
// mapping of their own instead of one allocation each. The system is asked
// to back it with large pages (one page fault per 2 MiB rather than per
// 4 KiB, which is most of the cost of reading a large file on some
// machines), to leave it out of core dumps and to give a forked child zeros
// in its place. Records read from the block share it (FixedRecord::Borrow);
// each record's bytes are overwritten when the last record using them lets
// go, and the whole mapping once more when it is released.
class RecordBlock
{
public:
    // Room for `records` records; null (errno set) when the system has no
    // memory for it.
    static std::shared_ptr<RecordBlock> make(int records);
    ~RecordBlock();
    RecordBlock(const RecordBlock&) = delete;
    RecordBlock& operator=(const RecordBlock&) = delete;

    int count() const { return m_count; }
    char* at(int record) { return m_data + std::size_t(record) * FixedRecord::Size; }

    // A record takes and lets go of its bytes; the last to let go
    // overwrites them.
    void take(int record) { m_users[record].fetch_add(1, std::memory_order_relaxed); }
    void letGo(int record);

private:
    RecordBlock(char* data, std::size_t length, int count);

    char* m_data;
    std::size_t m_length;
    int m_count;
    std::unique_ptr<std::atomic<int>[]> m_users;
};
