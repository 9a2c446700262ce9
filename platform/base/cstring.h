// CString: 8-bit text (UTF-8 on this platform) with value semantics.
// CStringList: a doubly linked list of CString addressed by POSITION.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct __POSITION;
using POSITION = __POSITION*;

class CString {
public:
    CString() = default;
    CString(const char* text) : text_(text ? text : "") {}  // NOLINT: implicit like the framework's
    CString(const char* text, int length) : text_(text, static_cast<std::size_t>(length)) {}
    CString(std::string text) : text_(std::move(text)) {}  // NOLINT

    int GetLength() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    void Empty() { text_.clear(); }
    char GetAt(int index) const { return text_[static_cast<std::size_t>(index)]; }
    char operator[](int index) const { return GetAt(index); }
    operator const char*() const { return text_.c_str(); }  // NOLINT: LPCTSTR conversion
    const char* c_str() const { return text_.c_str(); }
    const std::string& str() const { return text_; }

    CString& operator=(const char* text) {
        text_ = text ? text : "";
        return *this;
    }
    CString& operator+=(const CString& other) {
        text_ += other.text_;
        return *this;
    }
    CString& operator+=(const char* text) {
        if (text)
            text_ += text;
        return *this;
    }
    CString& operator+=(char c) {
        text_ += c;
        return *this;
    }

    friend CString operator+(const CString& a, const CString& b) {
        return CString(a.text_ + b.text_);
    }
    friend CString operator+(const CString& a, const char* b) {
        return CString(a.text_ + (b ? b : ""));
    }
    friend CString operator+(const char* a, const CString& b) {
        return CString((a ? a : "") + b.text_);
    }
    friend bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }
    friend bool operator==(const CString& a, const char* b) { return a.text_ == (b ? b : ""); }

    // Byte offsets; -1 when not found.
    int Find(char c, int start = 0) const;
    int ReverseFind(char c) const;
    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;

    // printf-style formatting into the string; the result is never cut.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    std::string text_;
};

class CStringList {
public:
    // Nodes are allocated blockSize at a time and freed together by RemoveAll, so a list of
    // many names costs few allocations.
    explicit CStringList(int blockSize = 10) : blockSize_(blockSize > 0 ? blockSize : 1) {}
    CStringList(const CStringList&) = delete;
    CStringList& operator=(const CStringList&) = delete;
    ~CStringList() { RemoveAll(); }

    POSITION AddTail(const CString& text);
    POSITION AddTail(CString&& text);
    int GetCount() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    // The node at a zero-based index, or null when the index is outside the list; in constant
    // time.
    POSITION FindIndex(int index) const;
    CString& GetAt(POSITION position);
    const CString& GetAt(POSITION position) const;
    POSITION GetHeadPosition() const;
    // Returns the text at position and moves position to the next node (null after the tail).
    const CString& GetNext(POSITION& position) const;
    void RemoveAll();

private:
    struct Node;
    struct Block;
    Node* NewNode();

    Block* blocks_ = nullptr;  // every node lives in one of these, the newest first
    std::vector<Block*> blocksInOrder_;  // the same blocks, the oldest first
    int blockSize_;
    int unusedInBlock_ = 0;
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    int count_ = 0;
};
