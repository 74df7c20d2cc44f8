#pragma once
// The assistant's conversation as text: the Markdown the page is made from (each exchange a
// rule, the question's heading and the answer), the data sets kept from the statements run for
// it ("@1", "@2", …) and what a question names of them. Pure text work, without a window.

#include <QList>
#include <QString>

struct TSqlResult;

// CR LF, a lone CR and a lone LF each become CR LF.
QString NormalizeLineBreaks(const QString& Texto);

// "### " and the question's element, which the page finds the questions by. The question is
// kept as typed; the page pipeline escapes it when it draws the heading.
QString CabeceraPregunta(int Numero, const QString& Pregunta);
// The conversation with one more exchange: a rule, the heading and the answer, line breaks
// normalised.
QString AnadirIntercambio(const QString& Conversacion, const QString& Cabecera, const QString& Respuesta);
// The conversation without the exchange of the question with this id ("question-N"): from the
// rule before its heading up to the next question's heading, or the end. Unchanged when absent.
QString DeleteQuestion(const QString& Conversacion, const QString& IdPregunta);

// The answer as the conversation shows it: the answer, then the data set's id in bold and the
// statement's marker, or only the marker (drawn alone) when no data set was kept.
QString BloqueRespuesta(const QString& Respuesta, const QString& InfoDataSet, const QString& MarcaSQL);

// The flow a question takes: "Origen:DataSets" when it names a data set ("@" and digits),
// whatever the window's origin; otherwise the window's origin.
QString OrigenPregunta(const QString& Params, const QString& Pregunta);

struct TStoredDataSet
{
    QString Id;
    QString Description;
    QString DataSetText;
};

// The data sets of one conversation, numbered from @1.
class TConjuntosDatosIA
{
public:
    // Keeps a data set and answers its id.
    QString StoreDataSet(const QString& Descripcion, const QString& Texto);
    // The kept data sets the text names, each named once, in the order of their ids as texts
    // ("@10" before "@2"), separated by a blank line: id, " | ", description, the data. Empty
    // when it names none that is kept.
    QString ResolveDataSets(const QString& Texto) const;
    void Vaciar();
    const QList<TStoredDataSet>& Lista() const { return m_lista; }

private:
    QList<TStoredDataSet> m_lista;
    int m_siguiente = 0;
};

// A result as the model reads it: the field names on the first line, then one line per row,
// values separated by "|" in the program's notation. A value holding "|", CR or LF is written
// between double quotation marks, each inner one doubled, so that the columns cannot shift. Empty for a result without rows.
QString TextoDataSet(const TSqlResult& Resultado);
