/*
 * CString keeps its text in a std::string and turns its int offsets and counts into size_t,
 * clamping or returning an empty result for values outside the text. CStringList hands out nodes
 * from blocks allocated blockSize_ at a time. Each block is kept both in a chain, newest first,
 * for RemoveAll and in a vector, oldest first, for FindIndex. Nodes are only added at the tail and
 * freed all at once, so a node's index fixes its block and slot.
 */
#include "platform/base/cstring.h"

#include <cstdarg>
#include <cstdio>

#include "platform/base/text_compare.h"

int CString::Find(char c, int start) const {
    // A negative start searches from the beginning; a start past the end makes find return npos,
    // so the result is -1.
    if (start < 0)
        start = 0;
    std::size_t at = text_.find(c, static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char c) const {
    std::size_t at = text_.rfind(c);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int count) const {
    if (count <= 0)
        return CString();
    // A count beyond the length is clamped by substr, so Left(99) of "abc" is "abc".
    return CString(text_.substr(0, static_cast<std::size_t>(count)));
}

CString CString::Mid(int first) const {
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
    if (first < 0)
        first = 0;
    // A count reaching past the end is clamped by substr: Mid(1, 99) of "abc" gives "bc".
    if (first >= GetLength() || count <= 0)
        return CString();
    return CString(text_.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Right(int count) const {
    if (count <= 0)
        return CString();
    // A count of the whole length or more returns a copy of the entire text.
    if (count >= GetLength())
        return *this;
    return CString(text_.substr(text_.size() - static_cast<std::size_t>(count)));
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf pass consumes its va_list, so the second pass needs this copy.
    va_copy(again, args);
    // With a null buffer and size 0, vsnprintf only measures the output. A negative result means
    // the format failed, and the text is left empty.
    int needed = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (needed < 0) {
        va_end(again);
        text_.clear();
        return;
    }
    // One byte more than needed holds the terminating NUL that vsnprintf writes; the resize below
    // drops it.
    std::string out(static_cast<std::size_t>(needed) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, again);
    va_end(again);
    out.resize(static_cast<std::size_t>(needed));
    text_ = std::move(out);
}

struct CStringList::Node {
    Node* next = nullptr;
    Node* prev = nullptr;
    CString text;
};

struct CStringList::Block {
    Block(int size, Block* older) : next(older), nodes(new Node[static_cast<std::size_t>(size)]) {}
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block() { delete[] nodes; }

    Block* next;
    Node* nodes;
};

CStringList::Node* CStringList::NewNode() {
    if (unusedInBlock_ == 0) {
        // Reserving before allocating the block means push_back cannot throw once the block
        // exists, so a block never sits in the chain without its vector entry.
        blocksInOrder_.reserve(blocksInOrder_.size() + 1);
        blocks_ = new Block(blockSize_, blocks_);
        blocksInOrder_.push_back(blocks_);
        unusedInBlock_ = blockSize_;
    }
    // The slot is the count of nodes already taken from this block; with blockSize_ 10 and 10
    // unused, it returns slot 0 and leaves 9.
    return &blocks_->nodes[blockSize_ - unusedInBlock_--];
}

POSITION CStringList::AddTail(const CString& text) {
    // Copies the text, then moves the copy into the node.
    return AddTail(CString(text));
}

POSITION CStringList::AddTail(CString&& text) {
    Node* node = NewNode();
    node->prev = tail_;
    node->text = std::move(text);
    if (tail_) {
        tail_->next = node;
    } else {
        head_ = node;
    }
    tail_ = node;
    ++count_;
    return reinterpret_cast<POSITION>(node);
}

// Nodes are only ever added at the tail, so node `index` is in the block of that number, in
// order of making, at the slot of its remainder: found at once at any length of list.
POSITION CStringList::FindIndex(int index) const {
    if (index < 0 || index >= count_)
        return nullptr;
    // With blockSize_ 10, index 23 is slot 3 of the third block made.
    const Block* block = blocksInOrder_[static_cast<std::size_t>(index / blockSize_)];
    return reinterpret_cast<POSITION>(&block->nodes[index % blockSize_]);
}

CString& CStringList::GetAt(POSITION position) {
    return reinterpret_cast<Node*>(position)->text;
}

const CString& CStringList::GetAt(POSITION position) const {
    return reinterpret_cast<const Node*>(position)->text;
}

POSITION CStringList::GetHeadPosition() const {
    return reinterpret_cast<POSITION>(head_);
}

const CString& CStringList::GetNext(POSITION& position) const {
    const Node* node = reinterpret_cast<const Node*>(position);
    position = reinterpret_cast<POSITION>(node->next);
    return node->text;
}

void CStringList::RemoveAll() {
    // Deleting each block destroys its nodes' strings; every POSITION handed out becomes invalid.
    while (blocks_) {
        Block* next = blocks_->next;
        delete blocks_;
        blocks_ = next;
    }
    blocksInOrder_.clear();
    // Zero unused slots makes the next NewNode start a fresh block.
    unusedInBlock_ = 0;
    head_ = tail_ = nullptr;
    count_ = 0;
}
