/*
 * Writes one .xlsx workbook at a time through libxlsxwriter. Both public families of methods are
 * thin fronts over the same three private steps: Abrir creates the workbook and its only sheet,
 * Escribir converts and places a cell, and Cerrar writes the file out. The state they share lives
 * in TLibro, where the sheet pointer tells whether a document is open and the mode flag keeps
 * plain and streamed calls from being mixed. CrearDocumento_2 runs the whole cycle in one call,
 * from JSON-like texts to a closed file.
 */
#include "platform/helperlib/TbcExcel.h"

#include "platform/helperlib/NotacionObjetos.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTime>

#include <xlsxwriter.h>

#include <algorithm>

// The formats and the sheet belong to the workbook and are freed with it, so none of these
// pointers may be used after workbook_close.
struct TbcExcel::TLibro {
    lxw_workbook* libro = nullptr;
    lxw_worksheet* hoja = nullptr;
    lxw_format* cabecera = nullptr;
    lxw_format* fecha = nullptr;
    lxw_format* hora = nullptr;
    bool masivo = false;
    int filaAbierta = 0; // the row between IniciarFilaMasivo and CerrarFilaMasivo, else 0
    int ultimaFila = 0;  // rows must come in order in constant-memory mode
    QString nombre;
};

TbcExcel::TbcExcel(QObject* owner)
    : TbcComponente(owner)
    , m(std::make_unique<TLibro>())
{
}

TbcExcel::~TbcExcel()
{
    // A document never closed is thrown away, not left half written.
    if (m->libro) {
        QString error;
        // Closing comes first because workbook_close is what writes the file and frees the
        // library's memory; only then is there a finished file to delete. Cerrar leaves the name
        // in place for that.
        Cerrar(error);
        QFile::remove(m->nombre);
    }
}

// Common opening for both modes. It refuses a second document while one is open, since the object
// has room for a single workbook.
bool TbcExcel::Abrir(const QString& nombre, bool masivo, QString& msgError)
{
    msgError.clear();
    if (m->libro) {
        msgError = QStringLiteral("Ya hay un documento abierto.");
        return false;
    }
    // The workbook is written when it is closed: find out now whether the file can be written.
    QFile prueba(nombre);
    // Must be asked before the trial open, which creates a missing file. Append mode leaves the
    // contents of an existing file untouched, and a file that only the trial created is removed
    // again.
    const bool existia = prueba.exists();
    if (nombre.isEmpty() || !prueba.open(QIODevice::WriteOnly | QIODevice::Append)) {
        msgError = QStringLiteral("No se puede escribir el archivo ") + nombre;
        return false;
    }
    prueba.close();
    if (!existia)
        QFile::remove(nombre);
    lxw_workbook_options opciones{};
    // In constant-memory mode the library keeps just the current row and flushes it when a later
    // one starts, which is why the row checks in IniciarFilaMasivo and Escribir exist.
    opciones.constant_memory = masivo ? LXW_TRUE : LXW_FALSE;
    const QByteArray ruta = QFile::encodeName(nombre);
    m->libro = workbook_new_opt(ruta.constData(), &opciones);
    m->hoja = m->libro ? workbook_add_worksheet(m->libro, nullptr) : nullptr;
    if (!m->hoja) {
        msgError = QStringLiteral("No se puede crear el libro ") + nombre;
        return false;
    }
    m->cabecera = workbook_add_format(m->libro);
    format_set_bold(m->cabecera);
    m->fecha = workbook_add_format(m->libro);
    format_set_num_format(m->fecha, "dd/mm/yyyy");
    m->hora = workbook_add_format(m->libro);
    format_set_num_format(m->hora, "hh:mm:ss");
    m->masivo = masivo;
    m->nombre = nombre;
    // Rows are numbered from 1, so 0 means both "no row open" and "no row written yet".
    m->filaAbierta = m->ultimaFila = 0;
    return true;
}

// Closes in either mode. Without an open document it fails with a message, so a second call in a
// row returns false.
bool TbcExcel::Cerrar(QString& msgError)
{
    msgError.clear();
    if (!m->libro) {
        msgError = QStringLiteral("No hay ningún documento abierto.");
        return false;
    }
    const lxw_error rc = workbook_close(m->libro);
    // workbook_close frees the workbook even when it fails, so the pointers are dropped before the
    // result is looked at; otherwise the destructor would close it a second time.
    m->libro = nullptr;
    m->hoja = nullptr;
    if (rc != LXW_NO_ERROR) {
        msgError = QStringLiteral("No se ha podido grabar el archivo ") + m->nombre + ": " +
                   QString::fromUtf8(lxw_strerror(rc));
        return false;
    }
    return true;
}

namespace
{

// The length picks the format: "05/03/2024" has 10 characters and is read as a date at midnight,
// while "05/03/2024 14:30:00" is longer and must match the date and time format in full. An
// impossible date such as "31/02/2024" gives false, and the caller then writes it as text.
bool LeerFecha(const QString& texto, lxw_datetime& dt)
{
    const QString t = texto.trimmed();
    const QDateTime fh =
        t.size() > 10 ? QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                      : QDateTime(QDate::fromString(t, QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
    if (!fh.isValid())
        return false;
    dt = {uint16_t(fh.date().year()), uint8_t(fh.date().month()),  uint8_t(fh.date().day()),
          uint8_t(fh.time().hour()),  uint8_t(fh.time().minute()), double(fh.time().second())};
    return true;
}

bool LeerHora(const QString& texto, lxw_datetime& dt)
{
    // "HH" wants two digits, so "7:05:00" fails here and is read by the second attempt with "H".
    QTime h = QTime::fromString(texto.trimmed(), QStringLiteral("HH:mm:ss"));
    if (!h.isValid())
        h = QTime::fromString(texto.trimmed(), QStringLiteral("H:mm:ss"));
    if (!h.isValid())
        return false;
    // With year, month and day at 0 the library stores a bare time, a fraction of a day: 12:00:00
    // becomes 0.5.
    dt = {0, 0, 0, uint8_t(h.hour()), uint8_t(h.minute()), double(h.second())};
    return true;
}

} // namespace

// The single path for cell values. True means that the cell was written or that there was nothing
// to write; false means a closed document, the wrong family of methods for the open mode, an index
// below 1, a row other than the open one when streaming, or a library error.
bool TbcExcel::Escribir(int fila, int columna, const QString& valor, TTipo tipo, bool masivo)
{
    if (!m->hoja || m->masivo != masivo || fila < 1 || columna < 1)
        return false;
    if (masivo && fila != m->filaAbierta)
        return false;
    if (valor.isEmpty())
        return true;
    // The library counts from 0, so row 1, column 1 here is its cell (0, 0).
    const lxw_row_t f = lxw_row_t(fila - 1);
    const lxw_col_t c = lxw_col_t(columna - 1);
    const QByteArray texto = valor.toUtf8();
    // Tells whether the value was read as its kind. While it stays false, the fallback after the
    // switch writes the original text: "12,5" sent as Decimal does not parse and ends up as the
    // string "12,5".
    bool ok = false;
    lxw_datetime dt{};
    lxw_error rc = LXW_NO_ERROR;
    switch (tipo) {
    case TTipo::Entero: {
        const qlonglong n = valor.trimmed().toLongLong(&ok);
        if (ok)
            rc = worksheet_write_number(m->hoja, f, c, double(n), nullptr);
        break;
    }
    case TTipo::Decimal: {
        const double d = valor.trimmed().toDouble(&ok); // "." separator, whatever the locale
        if (ok)
            rc = worksheet_write_number(m->hoja, f, c, d, nullptr);
        break;
    }
    case TTipo::Fecha:
        // The assignment inside the condition is intended: it records the outcome for the fallback
        // as well as choosing the branch.
        if ((ok = LeerFecha(valor, dt)))
            rc = worksheet_write_datetime(m->hoja, f, c, &dt, m->fecha);
        break;
    case TTipo::Hora:
        if ((ok = LeerHora(valor, dt)))
            rc = worksheet_write_datetime(m->hoja, f, c, &dt, m->hora);
        break;
    case TTipo::Cabecera:
        ok = true;
        rc = worksheet_write_string(m->hoja, f, c, texto.constData(), m->cabecera);
        break;
    // Plain text leaves ok false on purpose, so the fallback below does the writing, without a
    // format.
    case TTipo::Texto:
        break;
    }
    if (!ok)
        rc = worksheet_write_string(m->hoja, f, c, texto.constData(), nullptr);
    return rc == LXW_NO_ERROR;
}

bool TbcExcel::CrearDocumento(const QString& NombreArchivo, QString& msgError)
{
    return Abrir(NombreArchivo, false, msgError);
}

bool TbcExcel::CerrarDocumento(QString& msgError)
{
    return Cerrar(msgError);
}

bool TbcExcel::AsignarAnchoColumna(int IndiceColumna, int Ancho)
{
    if (!m->hoja || IndiceColumna < 1)
        return false;
    const lxw_col_t c = lxw_col_t(IndiceColumna - 1);
    // First and last column are the same, so just this one changes. The width is in Excel's
    // character units.
    return worksheet_set_column(m->hoja, c, c, double(Ancho), nullptr) == LXW_NO_ERROR;
}

bool TbcExcel::AsignarValorCeldaCabecera(int f, int c, const QString& v)
{
    return Escribir(f, c, v, TTipo::Cabecera, false);
}
bool TbcExcel::AsignarValorCeldaString(int f, int c, const QString& v)
{
    return Escribir(f, c, v, TTipo::Texto, false);
}
bool TbcExcel::AsignarValorCeldaInteger(int f, int c, const QString& v)
{
    return Escribir(f, c, v, TTipo::Entero, false);
}
bool TbcExcel::AsignarValorCeldaDecimal(int f, int c, const QString& v)
{
    return Escribir(f, c, v, TTipo::Decimal, false);
}
bool TbcExcel::AsignarValorCeldaFecha(int f, int c, const QString& v)
{
    return Escribir(f, c, v, TTipo::Fecha, false);
}
bool TbcExcel::AsignarValorCeldaHora(int f, int c, const QString& v)
{
    return Escribir(f, c, v, TTipo::Hora, false);
}

bool TbcExcel::CrearDocumentoMasivo(const QString& NombreArchivo, QString& msgError)
{
    return Abrir(NombreArchivo, true, msgError);
}

bool TbcExcel::CerrarDocumentoMasivo(QString& msgError)
{
    return Cerrar(msgError);
}

// The bracketing calls for columns and sheet data write nothing and keep no state; they only
// confirm that a streamed document is open.
bool TbcExcel::IniciarDatosColumnas()
{
    return m->hoja && m->masivo;
}
bool TbcExcel::CerrarDatosColumnas()
{
    return m->hoja && m->masivo;
}

bool TbcExcel::AsignarAnchoColumnaMasivo(int IndiceColumna, int Ancho)
{
    // The mode flag keeps its value after closing, so the check for an open sheet is left to
    // AsignarAnchoColumna.
    return m->masivo && AsignarAnchoColumna(IndiceColumna, Ancho);
}

bool TbcExcel::IniciarDatosHoja()
{
    return m->hoja && m->masivo;
}
bool TbcExcel::CerrarDatosHoja()
{
    // Also refuses while a row is still open, which shows the caller a forgotten CerrarFilaMasivo.
    return m->hoja && m->masivo && m->filaAbierta == 0;
}

// Gaps are allowed but repeats are not: after row 5, row 7 is accepted and row 5 refused. As the
// last row starts at 0, this also rejects indexes below 1.
bool TbcExcel::IniciarFilaMasivo(int IndiceFila)
{
    // Streamed rows cannot go back: each must follow the one before.
    if (!m->hoja || !m->masivo || m->filaAbierta != 0 || IndiceFila <= m->ultimaFila)
        return false;
    m->filaAbierta = m->ultimaFila = IndiceFila;
    return true;
}

bool TbcExcel::CerrarFilaMasivo()
{
    if (m->filaAbierta == 0)
        return false;
    // The last row number is kept, so the closed row cannot be opened again.
    m->filaAbierta = 0;
    return true;
}

bool TbcExcel::AsignarValorCeldaStringMasivo(int f, int c, const QString& v)
{
    return Escribir(f, c, v, TTipo::Texto, true);
}
bool TbcExcel::AsignarValorCeldaIntegerMasivo(int f, int c, const QString& v)
{
    return Escribir(f, c, v, TTipo::Entero, true);
}
bool TbcExcel::AsignarValorCeldaDecimalMasivo(int f, int c, const QString& v)
{
    return Escribir(f, c, v, TTipo::Decimal, true);
}
bool TbcExcel::AsignarValorCeldaFechaMasivo(int f, int c, const QString& v)
{
    return Escribir(f, c, v, TTipo::Fecha, true);
}
bool TbcExcel::AsignarValorCeldaHoraMasivo(int f, int c, const QString& v)
{
    return Escribir(f, c, v, TTipo::Hora, true);
}

// ---------------------------------------------------------------------------------------------
// Formatted sheet from style, cell and option texts

namespace
{

// "B12" -> row 11, column 1 (from 0); false when the name is not a cell name.
bool Celda(const QString& nombre, lxw_row_t& fila, lxw_col_t& columna)
{
    static const QRegularExpression re(QStringLiteral("^([A-Z]{1,3})([1-9][0-9]*)$"));
    const auto mt = re.match(nombre.trimmed().toUpper());
    if (!mt.hasMatch())
        return false;
    int c = 0;
    for (const QChar ch : mt.captured(1))
        c = c * 26 + (ch.unicode() - 'A' + 1);
    columna = lxw_col_t(c - 1);
    fila = lxw_row_t(mt.captured(2).toInt() - 1);
    return true;
}

// Builds a new library format from entry `indice` of the cell formats, which in turn points by
// index to a font and a border. An index outside an array reads as an empty object in Qt, so the
// cell gets default settings instead of failing.
lxw_format* Formato(lxw_workbook* libro, const QJsonObject& estilos, int indice)
{
    const QJsonObject f = estilos.value("FormatosCelda").toArray().at(indice).toObject();
    lxw_format* fmt = workbook_add_format(libro);
    format_set_num_format_index(fmt, uint8_t(f.value("IdFormatoNumerico").toInt()));
    const QJsonObject fuente =
        estilos.value("Fuentes").toArray().at(f.value("IdFuente").toInt()).toObject();
    if (fuente.contains("Nombre"))
        format_set_font_name(fmt, fuente.value("Nombre").toString().toUtf8().constData());
    if (fuente.contains("Tamanio"))
        format_set_font_size(fmt, fuente.value("Tamanio").toDouble());
    // The text is hexadecimal and the mask keeps the lower three bytes: "FF336699" becomes
    // 0x336699.
    if (fuente.contains("Color"))
        format_set_font_color(
            fmt, lxw_color_t(fuente.value("Color").toString().toUInt(nullptr, 16) & 0xFFFFFF));
    if (fuente.value("Negrita").toBool())
        format_set_bold(fmt);
    const QJsonObject borde =
        estilos.value("Bordes").toArray().at(f.value("IdBorde").toInt()).toObject();
    // Any non-zero value for a side gives a thin line; other thicknesses are not told apart.
    const auto linea = [&](const char* lado) {
        return uint8_t(borde.value(lado).toInt() ? LXW_BORDER_THIN : LXW_BORDER_NONE);
    };
    format_set_left(fmt, linea("Izquierda"));
    format_set_top(fmt, linea("Arriba"));
    format_set_right(fmt, linea("Derecha"));
    format_set_bottom(fmt, linea("Abajo"));
    const QString alineado = f.value("Alineado").toString();
    if (alineado == QLatin1String("Izquierda"))
        format_set_align(fmt, LXW_ALIGN_LEFT);
    else if (alineado == QLatin1String("Centro"))
        format_set_align(fmt, LXW_ALIGN_CENTER);
    else if (alineado == QLatin1String("Derecha"))
        format_set_align(fmt, LXW_ALIGN_RIGHT);
    return fmt;
}

} // namespace

// Reads all three texts before touching the disk, so invalid input leaves an existing file as it
// was. Then it opens the workbook, gathers the cells, writes the merged ranges, writes the
// remaining cells and closes. Values are written as strings, whatever they contain.
bool TbcExcel::CrearDocumento_2(const QString& NombreArchivo, const QString& Estilos,
                                const QString& Datos, const QString& Opciones, QString& msgError)
{
    QString error;
    const QJsonObject estilos = notacionobjetos::Leer(Estilos, &error).toObject();
    // Once one text has failed the next are not read, so the message belongs to the first error.
    const QJsonObject datos =
        error.isEmpty() ? notacionobjetos::Leer(Datos, &error).toObject() : QJsonObject();
    const QJsonObject opciones =
        error.isEmpty() ? notacionobjetos::Leer(Opciones, &error).toObject() : QJsonObject();
    if (!error.isEmpty()) {
        msgError = QStringLiteral("Los datos del documento no son válidos: ") + error;
        return false;
    }
    if (!Abrir(NombreArchivo, false, msgError))
        return false;
    QHash<int, lxw_format*> formatos;
    // Creates each format on first use and shares it between the cells of that style, instead of
    // adding one to the workbook per cell.
    const auto formato = [&](int i) {
        if (!formatos.contains(i))
            formatos.insert(i, Formato(m->libro, estilos, i));
        return formatos.value(i);
    };
    struct TValor {
        QString texto;
        int estilo;
    };
    QHash<quint64, TValor> celdas;
    QHash<int, int> anchos; // widest text per column, for fitting the columns
    for (const QJsonValue& v : datos.value("Celdas").toArray()) {
        const QJsonObject celda = v.toObject();
        lxw_row_t f;
        lxw_col_t c;
        if (!Celda(celda.value("Id").toString(), f, c)) {
            msgError = QStringLiteral("Nombre de celda no válido: ") + celda.value("Id").toString();
            // Closes with the local `error` because Cerrar clears the text it is given, which
            // would wipe the message just set.
            Cerrar(error);
            QFile::remove(NombreArchivo);
            return false;
        }
        // Row and column are packed in one key, the column in the low 16 bits: "B12" is row 11,
        // column 1, so 11 * 65536 + 1 = 720897. Three letters reach at most column 18277, which
        // fits. If a cell name comes twice, the last one wins.
        celdas.insert(quint64(f) << 16 | c,
                      {celda.value("Valor").toString(), celda.value("Estilo").toInt()});
    }
    // Merged ranges take the value and style of their first cell.
    for (const QJsonValue& v : opciones.value("CeldasAgrupadas").toArray()) {
        lxw_row_t f1, f2;
        lxw_col_t c1, c2;
        if (!Celda(v.toObject().value("Desde").toString(), f1, c1) ||
            !Celda(v.toObject().value("Hasta").toString(), f2, c2))
            continue;
        // take() also removes the cell, so the loop below does not write it again over the range
        // and its text does not widen the column. A range whose first cell has no data gets an
        // empty text and style 0.
        const TValor primero = celdas.take(quint64(f1) << 16 | c1);
        worksheet_merge_range(m->hoja, f1, c1, f2, c2, primero.texto.toUtf8().constData(),
                              formato(primero.estilo));
    }
    // The hash has no fixed order, which works only because the document was opened in plain mode.
    for (auto it = celdas.cbegin(); it != celdas.cend(); ++it) {
        const lxw_row_t f = lxw_row_t(it.key() >> 16);
        const lxw_col_t c = lxw_col_t(it.key() & 0xFFFF);
        worksheet_write_string(m->hoja, f, c, it->texto.toUtf8().constData(), formato(it->estilo));
        anchos[c] = std::max(anchos.value(c), int(it->texto.size()));
    }
    if (opciones.value("ColumnasAutoFit").toBool())
        for (auto it = anchos.cbegin(); it != anchos.cend(); ++it)
            worksheet_set_column(m->hoja, lxw_col_t(it.key()), lxw_col_t(it.key()),
                                 std::min(255.0, it.value() * 1.1 + 2), nullptr);
    return Cerrar(msgError);
}
