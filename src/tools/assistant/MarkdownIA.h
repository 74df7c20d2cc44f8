#pragma once
// The conversation's Markdown as the page's HTML: CommonMark with raw HTML off, so nothing an
// answer or a question holds becomes markup. The question headings and the statements'
// markers are the conversation's own: the pipeline draws those itself, the question escaped.

#include <QString>

QString MarkdownToHtml(const QString& Markdown);
