/*
 * Supplies the Intrastat tests with a database holding the tables they need and with a reader that
 * checks a declaration independently of the code that wrote it. TInterchangeLeido::Leer turns the
 * bytes into segments, elements and components in a single pass and clears Bien when the structure
 * is broken; the lookups then work on that result. IntrastatTest builds on the sales fixture,
 * which has to be set up first, and Item() types rows straight into INTRSTAT for the declaration
 * to read.
 */
#pragma once
// Intrastat over real databases: the sales fixture with the Intrastat tables and goods codes, a
// small reader of the interchange that knows nothing of how it was written, and helpers that
// type items.
#include "sales/engine/FacturacionFixture.h"

#include "accounting/intrastat/TDeclaracionIntrastat.h"

#include <QStringList>

// An interchange read back: segments split at unreleased "'", elements at "+", components at
// ":", the release character "?" taken off.
struct TInterchangeLeido
{
    // Indexed as segment, element, component; element 0 of a segment holds its tag.
    QList<QList<QStringList>> Segmentos;
    bool Bien = true;

    static TInterchangeLeido Leer(const QByteArray& Bytes)
    {
        TInterchangeLeido r;
        QString texto = QString::fromUtf8(Bytes);
        if (texto.startsWith(QChar(0xFEFF)))
            texto.remove(0, 1);
        // A segment starts with one element holding one empty component, so last().last() and
        // Etiqueta() have something to read even when the segment is empty.
        QList<QStringList> segmento{QStringList{QString()}};
        bool liberado = false;
        for (const QChar c : texto) {
            // Tested before the separators, so that in "O?'Brien" the quote is added to the text
            // instead of closing the segment.
            if (liberado) {
                segmento.last().last() += c;
                liberado = false;
            } else if (c == '?') {
                liberado = true;
            } else if (c == '\'') {
                r.Segmentos << segmento;
                segmento = {QStringList{QString()}};
            } else if (c == '+') {
                segmento << QStringList{QString()};
            } else if (c == ':') {
                segmento.last() << QString();
            } else if (c == '\r' || c == '\n') {
                // A line break is accepted only between segments, when nothing has been collected
                // since the last quote.
                if (segmento.size() != 1 || !segmento[0][0].isEmpty())
                    r.Bien = false; // a line break inside a segment
            } else {
                segmento.last().last() += c;
            }
        }
        // Text left after the last quote, or a release character with nothing behind it, means the
        // file was cut short.
        if (liberado || segmento.size() != 1 || !segmento[0][0].isEmpty())
            r.Bien = false;
        return r;
    }
    QString Etiqueta(int i) const { return Segmentos[i][0][0]; }
    // The number of segments from UNH to UNT, both included.
    int ContadosMensaje() const
    {
        int desde = -1, hasta = -1;
        for (int i = 0; i < Segmentos.size(); ++i) {
            if (Etiqueta(i) == "UNH")
                desde = i;
            if (Etiqueta(i) == "UNT")
                hasta = i;
        }
        // Gives -1 if either segment is missing, a count no UNT can match.
        return desde < 0 || hasta < 0 ? -1 : hasta - desde + 1;
    }
    // Returns an empty list when the tag is absent; the callers read it with value(), which then
    // yields empty texts instead of failing.
    QList<QStringList> Primero(const QString& etiqueta) const
    {
        for (int i = 0; i < Segmentos.size(); ++i)
            if (Etiqueta(i) == etiqueta)
                return Segmentos[i];
        return {};
    }
};

class IntrastatTest : public FacturacionTest
{
protected:
    void SetUp() override
    {
        FacturacionTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that method, so it has to be
        // checked here before touching the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"INTRSTAT", "MERCNCIA", "ENTRADA", "LENTRADA", "PROVEEDR", "PAIS"})
            Tabla(QString::fromLatin1(t));
    }

    // Tests fill this by position, as in Item({6, "Rectificativa"}), so the order of the fields
    // matters and a new one belongs at the end.
    struct TItem
    {
        int numero;
        QString caracter = "Normal";
        QString mercancia = "84713000";
        QString estado = "FR";
        QString modalidad = "3";
        double masa = 1, importe = 100, valor = 100;
        QString unidades = "1";
        QString tipo = "Expedicion";
        int ejercicio = 2024, mes = 3;
        QString documento = "";
    };
    void Item(const TItem& i)
    {
        Ejecutar("INSERT INTO INTRSTAT (TipoTransaccion, Ejercicio, Mes, NumeroPeriodo, Caracter, NumeroPartida, "
                 "CodigoMercancia, Descripcion, CodigoEstado, CodigoProvincia, CondicionesEntrega, "
                 "NaturalezaTransaccion, ModalidadTransporte, PuertoAeropuerto, PaisOrigen, RegimenEstadistico, "
                 "MasaNeta, UnidadSuplementaria, ImporteFacturado, ValorEstadistico, DocumentoOrigen, NIFOperador) "
                 "VALUES (?, ?, ?, '1', ?, ?, ?, 'Ordenadores', ?, '28', 'EXW', '11', ?, '0801', '', '1', ?, ?, ?, ?, "
                 "?, 'FR999')",
                 {i.tipo, i.ejercicio, i.mes, i.caracter, i.numero, i.mercancia, i.estado, i.modalidad, i.masa,
                  i.unidades, i.importe, i.valor, i.documento});
    }
};
