#pragma once
// The filter expressions of the component library's datasets, compiled once and evaluated
// on each row: comparisons (= <> < > <= >=) between fields and literals, AND, OR, NOT,
// parentheses, IS [NOT] NULL, LIKE with the wildcards * and %, and the partial comparison
// "Name = 'AB*'" (starts with AB) unless foNoPartialCompare is set. Literals: 'text' (quotes
// doubled inside), numbers, #date#, TRUE, FALSE, NULL. Field names: bare or [bracketed].

#include "platform/db/dataset/DataSet.h"

#include <QString>
#include <memory>

class TFilterExpression
{
public:
    struct Node;
    // Compiles the text for the dataset's fields; raises EDatabaseError naming the problem.
    TFilterExpression(const QString& text, const TDataSet& dataSet, TFilterOptions options);
    ~TFilterExpression();
    // Whether the dataset's active record passes.
    bool Evaluate() const;
    bool IsEmpty() const { return !m_root; }

private:
    std::unique_ptr<Node> m_root;
};
