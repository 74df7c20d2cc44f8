// Record exchange: text export and import of documents (header and lines), the row
// clipboard, a new row from a record text, the copy of same-named fields and the copy of a
// range of rows to the same table of another database.
#include "core/data/components/TXOQDatabase.h"
#include "platform/base/SaltoLinea.h"
#include "platform/base/Importe.h"
#include "platform/base/TextoArchivo.h"
#include "core/data/components/Transaccion.h"
#include "core/data/components/RecorridoTabla.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/SqlEstadisticas.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/components/SesionDatos.h"
#include "platform/db/dataset/DataSet.h"

#include <QFile>
#include <QTextStream>

namespace
{

const QString kAvisoInactiva =
    QStringLiteral("¡La tabla o consulta debe estar activada previamente!");

bool Tiene(const QString& Opciones, const char* opcion)
{
    return Opciones.contains(QLatin1String(opcion));
}

// The value of a "Name=" option, read up to the next ",".
QString ValorOpcionHastaComa(const QString& Opciones, const QString& Nombre)
{
    const int i = int(Opciones.indexOf(Nombre));
    if (i < 0)
        return {};
    return Opciones.mid(i + Nombre.size()).section(QLatin1Char(','), 0, 0);
}

bool EsHora(const TField* f)
{
    return TModuloDatos::EsCampoHora(f);
}

QString TextoHora(const TField* f)
{
    return f->IsNull() ? QString() : f->AsDateTime().time().toString(QStringLiteral("hh:mm:ss"));
}

struct TSeparadores {
    QString S; // field separator
    QString B; // stands for CR LF inside a value
};

TSeparadores Separadores(const TModuloDatos& modulo, const QString& Opciones, bool exportando)
{
    TSeparadores s;
    if (Tiene(Opciones, "ConDelimitadorStd") || Tiene(Opciones, "SinDialogo")) {
        s.S = QStringLiteral("|");
        s.B = QString(QChar(0x00B7));
    } else {
        s.S = modulo.ParamGeneralTexto(QStringLiteral("CaracterSeparadorASCII"));
        s.B = modulo.ParamGeneralTexto(QStringLiteral("CaracterSeparadorCRLF"));
        // Without a separator the values of a row would run together and no import could
        // tell them apart again: an unset parameter counts as its default.
        if (s.S.isEmpty())
            s.S = QStringLiteral("@");
    }
    if (!exportando)
        return s;
    if (Opciones.contains(QLatin1String("SeparadorASCII="))) {
        s.S = ValorOpcionHastaComa(Opciones, QStringLiteral("SeparadorASCII="));
        if (s.S == QLatin1String("PuntoyComa"))
            s.S = QStringLiteral(";");
    }
    if (Opciones.contains(QLatin1String("SeparadorCRLF="))) {
        s.B = ValorOpcionHastaComa(Opciones, QStringLiteral("SeparadorCRLF="));
        if (s.B == QLatin1String("CRLF"))
            s.B = kCRLF;
    }
    return s;
}

// The fields a row stores, in their order. A calculated field is worked out from the others
// each time the row is read: it neither travels in a file nor takes a value from one, so the
// columns of a file are the table's own, whatever a window shows beside them.
QList<TField*> CamposGuardados(TDataSet* ds)
{
    QList<TField*> campos;
    for (int i = 0; i < ds->FieldCount(); ++i)
        if (ds->Fields(i)->FieldKind() == fkData)
            campos << ds->Fields(i);
    return campos;
}

// One exported line: each value followed by S; "0" and S after the first k values when k > 0.
QString LineaExportada(TDataSet* ds, const TSeparadores& sep, int marcaTras)
{
    QString linea;
    const QList<TField*> campos = CamposGuardados(ds);
    for (int i = 0; i < campos.size(); ++i) {
        const TField* f = campos[i];
        QString valor = EsHora(f) ? TextoHora(f) : f->AsString();
        valor.replace(kCRLF, sep.B);
        linea += valor + sep.S;
        if (marcaTras > 0 && i + 1 == marcaTras)
            linea += QStringLiteral("0") + sep.S;
    }
    // A line break left in a value would split the row.
    if (sep.B != kCRLF) {
        linea.remove(QLatin1Char('\r'));
        linea.remove(QLatin1Char('\n'));
    }
    return linea;
}

QString ListaCampos(TDataSet* ds, const TSeparadores& sep, int marcaTras)
{
    QString lista;
    const QList<TField*> campos = CamposGuardados(ds);
    for (int i = 0; i < campos.size(); ++i) {
        lista += campos[i]->FieldName() + sep.S;
        if (marcaTras > 0 && i + 1 == marcaTras)
            lista += QStringLiteral("0") + sep.S;
    }
    return lista;
}

// Stores Valor in the field; raises the field's conversion error for a value it cannot take.
void AsignarValor(TField* f, const QString& Valor)
{
    if (EsHora(f) && !Valor.isEmpty()) {
        const QTime hora = QTime::fromString(Valor, QStringLiteral("hh:mm:ss"));
        if (hora.isValid()) {
            f->SetAsDateTime(QDateTime(FechaVacia().date(), hora));
            return;
        }
    }
    f->SetAsString(Valor);
}

// The same for the clipboard and field copies, which skip a value the field refuses.
void AsignarValorSiSePuede(TField* f, const QString& Valor)
{
    try {
        AsignarValor(f, Valor);
    } catch (const std::exception&) {
    }
}

// Why Valor cannot be the field's value, empty when it can. The field's own conversion decides
// what a number or a date is; a whole number must fit its column and a number with decimals the
// program's amounts, so that no value turns into another on its way in (a 1e308 would overflow
// every total it enters).
QString ValorNoAdmitido(const TField* f, const QString& Valor)
{
    if (Valor.isEmpty())
        return {};
    if (EsHora(f) && QTime::fromString(Valor, QStringLiteral("hh:mm:ss")).isValid())
        return {};
    QVariant valor;
    try {
        valor = f->Coerce(Valor);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what()).remove(QStringLiteral(" (campo ") + f->FieldName() +
                                                  QLatin1Char(')'));
    }
    const QString fuera = QStringLiteral("'") + Valor.trimmed() + QStringLiteral("' está fuera de rango");
    if (f->IsInteger() && f->DataType() != ftLargeint) {
        const qint64 n = Valor.trimmed().toLongLong();
        const qint64 minimo = f->DataType() == ftSmallint ? -32768 : f->DataType() == ftWord ? 0 : INT32_MIN;
        const qint64 maximo = f->DataType() == ftSmallint ? 32767 : f->DataType() == ftWord ? 65535 : INT32_MAX;
        if (n < minimo || n > maximo)
            return fuera;
    } else if (f->IsDecimal()) {
        try {
            (void)TImporte::DeDouble(valor.toDouble());
        } catch (const std::exception&) {
            return fuera;
        }
    }
    return {};
}

QString ValorImportado(const QStringList& valores, int i, const TSeparadores& sep)
{
    QString v = i < valores.size() ? valores[i].trimmed() : QString();
    if (!sep.B.isEmpty())
        v.replace(sep.B, kCRLF);
    return v;
}

// A field a row of the file fills and the position of its value in the line.
struct TAsignacion {
    TField* Campo;
    int Posicion;
};

// What one kind of row (header or line) takes from a line of the file.
struct TFormaFila {
    QList<TAsignacion> Asignaciones;
    QStringList Nombres; // the name of each position of the line
};

// The fields a row fills, with or without the file's field list (`lista`). Without it a line
// row takes each value at its field's position (keys left to the dataset with "Nuevo"), and a
// header with lines skips the marker at position k.
TFormaFila FormaFila(TDataSet* ds, const QStringList& lista, int k, bool saltarMarca, bool nuevo,
                     bool esLinea)
{
    TFormaFila forma;
    if (!lista.isEmpty()) {
        for (int i = 0; i < lista.size() && !lista[i].isEmpty(); ++i) {
            forma.Nombres << lista[i];
            if (TField* f = ds->FindField(lista[i]); f && f->FieldKind() == fkData)
                forma.Asignaciones << TAsignacion{f, i};
        }
        return forma;
    }
    const QList<TField*> campos = CamposGuardados(ds);
    for (int i = 0; i < campos.size(); ++i) {
        TField* f = campos[i];
        if (!esLinea && saltarMarca && i == k)
            forma.Nombres << QStringLiteral("0");
        forma.Nombres << f->FieldName();
        if (esLinea) {
            if (!f->ReadOnly && !(nuevo && i <= k))
                forma.Asignaciones << TAsignacion{f, i};
        } else if (!saltarMarca) {
            forma.Asignaciones << TAsignacion{f, i};
        } else if (i < k) {
            if (!nuevo)
                forma.Asignaciones << TAsignacion{f, i};
        } else {
            forma.Asignaciones << TAsignacion{f, i + 1};
        }
    }
    if (!esLinea && saltarMarca && k >= campos.size())
        forma.Nombres << QStringLiteral("0");
    return forma;
}

// Fills the appended row from the values of one file line.
void LlenarFila(const TFormaFila& forma, const QStringList& valores, const TSeparadores& sep)
{
    for (const TAsignacion& a : forma.Asignaciones)
        AsignarValor(a.Campo, ValorImportado(valores, a.Posicion, sep));
}

// One data row of the file.
struct TFilaFichero {
    int Linea = 0; // its line in the file, from 1
    QStringList Valores;
    bool EsLinea = false;
    QString R, M;
};

// The first thing that keeps a row of the file from being stored as the file has it, as
// "Línea n, campo c: why"; empty when there is none. Every value must be there (a value left
// out would become the field's default) and none beyond them (a shifted line would store each
// value in its neighbour's field); each must be a value of its field, and its characters the
// file's own (`ilegible`: the file is not UTF-8 and was not taken as Windows-1252).
QString FalloFila(const TFilaFichero& fila, const TFormaFila& forma, const TSeparadores& sep,
                  bool ilegible, const TModuloDatos::TComprobacionValorImportado& comprobar)
{
    const QString linea = QStringLiteral("Línea %1").arg(fila.Linea);
    const auto nombre = [&](int i) {
        return i < forma.Nombres.size() ? forma.Nombres[i] : QStringLiteral("n.º %1").arg(i + 1);
    };
    QStringList valores = fila.Valores;
    // Each value is followed by the separator, so a line ends with an empty piece; a line
    // without its last separator is read the same.
    if (valores.size() > 1 && valores.back().trimmed().isEmpty())
        valores.removeLast();
    if (valores.size() < forma.Nombres.size())
        return linea + QStringLiteral(", campo ") + nombre(int(valores.size())) +
               QStringLiteral(": falta el valor (la línea tiene %1 de los %2 campos)")
                   .arg(valores.size())
                   .arg(forma.Nombres.size());
    if (valores.size() > forma.Nombres.size())
        return linea + QStringLiteral(", campo ") + nombre(int(forma.Nombres.size())) +
               QStringLiteral(": sobra el valor '%1' (la línea tiene %2 campos y se esperan %3)")
                   .arg(valores[forma.Nombres.size()].trimmed())
                   .arg(valores.size())
                   .arg(forma.Nombres.size());
    for (int i = 0; ilegible && i < valores.size(); ++i)
        if (valores[i].contains(QChar::ReplacementCharacter))
            return linea + QStringLiteral(", campo ") + nombre(i) +
                   QStringLiteral(": el texto no es UTF-8 y el fichero no está declarado "
                                  "como Windows-1252");
    for (const TAsignacion& a : forma.Asignaciones) {
        const QString valor = ValorImportado(valores, a.Posicion, sep);
        QString motivo = ValorNoAdmitido(a.Campo, valor);
        if (motivo.isEmpty() && comprobar)
            motivo = comprobar(fila.EsLinea, a.Campo->FieldName(), valor);
        if (!motivo.isEmpty())
            return linea + QStringLiteral(", campo ") + a.Campo->FieldName() + QStringLiteral(": ") +
                   motivo;
    }
    return {};
}

// The faults that keep a file from being stored: the first few, to be shown, and how many.
struct TFallos {
    static constexpr int kMostrados = 10;
    QStringList Primeros;
    int Total = 0;
    void Anotar(const QString& Fallo)
    {
        if (Primeros.size() < kMostrados)
            Primeros << Fallo;
        ++Total;
    }
};

QString TextoFallos(const TFallos& Fallos)
{
    QString texto = QStringLiteral("¡No se ha importado ningún registro! El fichero tiene datos "
                                   "que no pueden grabarse tal como están:") +
                    kCRLF + Fallos.Primeros.join(kCRLF);
    if (Fallos.Total > Fallos.Primeros.size())
        texto += kCRLF + QStringLiteral("(y %1 más)").arg(Fallos.Total - Fallos.Primeros.size());
    return texto;
}

// What the first reading of a file finds: whether any line holds something, and where the file
// stops being UTF-8.
struct TExamenFichero {
    bool Vacio = true;
    TLugarNoUtf8 NoUtf8;
};

TExamenFichero ExaminarFichero(QFile& Archivo)
{
    TExamenFichero examen;
    TLectorLineas lector(Archivo);
    QByteArray linea;
    while (lector.Siguiente(linea)) {
        examen.Vacio = examen.Vacio && linea.isEmpty();
        if (examen.NoUtf8.Linea != 0)
            continue;
        // UTF-8 sequences hold no line end: the file is UTF-8 whole when each line is.
        if (const TLugarNoUtf8 lugar = LugarNoUtf8(linea); lugar.Linea != 0) {
            examen.NoUtf8 = lugar;
            examen.NoUtf8.Linea = lector.Numero();
        }
    }
    return examen;
}

// How a record-exchange file is read. It is UTF-8 only when it is UTF-8 whole: a single byte
// that is not (a stray Windows-1252 letter) would otherwise be stored as garbled letters. It is
// read as Windows-1252 when the options declare it ("Codificacion=Windows-1252") or when the
// user, told where the file stops being UTF-8, says so. Otherwise it is read as UTF-8 with its unreadable bytes marked (`ilegible`), so that the
// rows holding them are refused by line and field and nothing is written.
bool LeerComoWindows1252(const TExamenFichero& Examen, const QString& Opciones, bool& ilegible)
{
    ilegible = Examen.NoUtf8.Linea != 0;
    if (!ilegible)
        return false;
    bool windows1252 =
        ValorOpcionHastaComa(Opciones, QStringLiteral("Codificacion=")).trimmed().compare(
            QLatin1String("Windows-1252"), Qt::CaseInsensitive) == 0;
    if (!windows1252 && !Tiene(Opciones, "SinDialogo"))
        windows1252 = ConfirmarWindows1252(Examen.NoUtf8);
    ilegible = !windows1252;
    return windows1252;
}

// How the file's rows are read: its encoding, its separators, the lines its field lists take
// and the header's marker position.
struct TLecturaFilas {
    bool Windows1252 = false;
    TSeparadores Sep;
    int Primera = 0;
    int k = 0;
    bool ConLineas = false;

    QString Texto(const QByteArray& Linea) const
    {
        return Windows1252 ? DecodificarWindows1252(Linea) : QString::fromUtf8(Linea);
    }
};

// The field lists that may open a file ("CamposCabecera=", then "CamposLinea="), as lines read.
QStringList ListasCampos(QFile& Archivo, const TLecturaFilas& Lectura)
{
    QStringList listas;
    TLectorLineas lector(Archivo);
    QByteArray linea;
    if (!lector.Siguiente(linea) || !Lectura.Texto(linea).contains(QLatin1String("CamposCabecera=")))
        return listas;
    listas << Lectura.Texto(linea);
    if (lector.Siguiente(linea) && Lectura.Texto(linea).contains(QLatin1String("CamposLinea=")))
        listas << Lectura.Texto(linea);
    return listas;
}

// Reads the file's data rows from its start, one at a time, each handed to Hacer until it says
// to stop (false). False when the file could not be read to its end.
bool RecorrerFilas(QFile& Archivo, const TLecturaFilas& Lectura,
                   const std::function<bool(const TFilaFichero&)>& Hacer)
{
    if (!Archivo.seek(0))
        return false;
    TLectorLineas lector(Archivo);
    QByteArray linea;
    while (lector.Siguiente(linea)) {
        if (lector.Numero() <= Lectura.Primera || linea.isEmpty())
            continue;
        TFilaFichero fila;
        fila.Linea = lector.Numero();
        const QString texto = Lectura.Texto(linea);
        linea.clear();
        fila.Valores = Lectura.Sep.S.isEmpty() ? QStringList{texto} : texto.split(Lectura.Sep.S);
        fila.R = fila.Valores.mid(0, qMax(Lectura.k, 1)).join(QLatin1Char('/'));
        fila.M = Lectura.k < fila.Valores.size() ? fila.Valores[Lectura.k] : QString();
        fila.EsLinea = Lectura.ConLineas && fila.M != QLatin1String("0");
        if (!Hacer(fila))
            return true;
    }
    return Archivo.error() == QFileDevice::NoError;
}

// Stores one row of a file that passed its reading, in a savepoint of its own inside the
// import's transaction, so that a row the database refuses (a key taken) can be left out while
// the user lets the import go on. False when the user stops at a refusal (asked once).
bool GrabarFila(TXOQDatabase* db, TDataSet* DataSetCab, TDataSet* DataSetLin, const TFilaFichero& fila,
                const TFormaFila& FormaCabecera, const TFormaFila& FormaLinea, const TSeparadores& Sep,
                QStringList& Errores, bool& preguntado)
{
    TDataSet* destino = fila.EsLinea ? DataSetLin : DataSetCab;
    TRecorridoTabla filas(destino);
    TPuntoGuardado punto(db);
    try {
        filas.Append();
        LlenarFila(fila.EsLinea ? FormaLinea : FormaCabecera, fila.Valores, Sep);
        filas.Post();
        if (punto.Confirmar())
            return true;
        throw EDatabaseError(kTransaccionIncompleta);
    } catch (const std::exception& e) {
        punto.Fallar();
        const QString motivo = QString::fromUtf8(e.what());
        if (destino->State() == dsInsert || destino->State() == dsEdit)
            destino->Cancel();
        const QString& R = fila.R;
        const QString& M = fila.M;
        const QString registro = fila.EsLinea ? QStringLiteral("registro/línea ") + R + "/" + M
                                              : QStringLiteral("registro ") + R;
        if (Errores.size() <= 1000)
            Errores << QString::number(Errores.size() + 1) + QStringLiteral(" - Error grabando el ") +
                           registro + QStringLiteral(". Motivo: ") + motivo;
        if (preguntado)
            return true;
        preguntado = true;
        const QString texto =
            fila.EsLinea ? QStringLiteral("¡Imposible grabar el registro/línea ") + R + "/" + M +
                               QStringLiteral("!. ¿Desea continuar?. (Motivo: ") + motivo + ")"
                         : QStringLiteral("¡Imposible grabar el registro ") + R +
                               QStringLiteral("!. ¿Desea continuar?.") + kCRLF +
                               QStringLiteral("(Motivo: ") + motivo + ")";
        QString respuesta = QStringLiteral("NO");
        return MensajeConfirmacion(texto, QStringLiteral("NO"), respuesta) != QLatin1String("NO");
    }
}

// The rows of a file that passed its checks, read again and written in one transaction: each
// row in a savepoint of its own (GrabarFila). Stopping at a refusal gives back every row written
// before it; so does a file that can no longer be read to its end.
bool GrabarFichero(TXOQDatabase* db, QFile& Archivo, const TLecturaFilas& Lectura, TDataSet* DataSetCab,
                   TDataSet* DataSetLin, const TFormaFila& FormaCabecera, const TFormaFila& FormaLinea,
                   QStringList& Errores)
{
    if (!db)
        return false;
    TTransaccion transaccion(db);
    bool preguntado = false, seguir = true;
    const bool leido = RecorrerFilas(Archivo, Lectura, [&](const TFilaFichero& fila) {
        seguir = GrabarFila(db, DataSetCab, DataSetLin, fila, FormaCabecera, FormaLinea, Lectura.Sep, Errores,
                            preguntado);
        return seguir;
    });
    if (!leido)
        Errores << QStringLiteral("¡ El fichero ASCII origen no ha podido leerse hasta el final !");
    return leido && seguir ? transaccion.Confirmar() : transaccion.Fallar();
}

} // namespace

void TModuloDatos::ExportarRegistros(TDataSet* DataSetCab, TDataSet* DataSetLin,
                                     const QString& NombreFicheroPorDefecto,
                                     const QString& Opciones)
{
    if (!DataSetCab || !DataSetCab->Active()) {
        MensajeAviso(kAvisoInactiva);
        return;
    }
    const bool sinDialogo = Tiene(Opciones, "SinDialogo");
    const QString fichero =
        sinDialogo ? NombreFicheroPorDefecto
                   : ElegirArchivo(QStringLiteral("Introducir el Nombre del Fichero de Texto"),
                                   QStringLiteral("Ficheros de texto (*.txt)|*.TXT|Todos los "
                                                  "Archivos (*.*)|*.*"),
                                   NombreFicheroPorDefecto, true);
    if (fichero.isEmpty())
        return;
    QFile archivo(fichero);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        MensajeAviso(QStringLiteral("¡Imposible crear el fichero ASCII!. Motivo: ") +
                     archivo.errorString());
        return;
    }
    const TSeparadores sep = Separadores(*this, Opciones, true);
    bool conFormato = Tiene(Opciones, "ConFormatoCampos");
    if (!conFormato && !sinDialogo && !Tiene(Opciones, "SinFormatoCampos")) {
        QString respuesta = QStringLiteral("NO");
        conFormato = MensajeConfirmacion(
                         QStringLiteral("¿Desea incluir la definición del formato de los campos?"),
                         QStringLiteral("NO"), respuesta) == QLatin1String("SI");
    }
    TEsperaDatos cursor;
    QTextStream salida(&archivo);
    salida.setEncoding(QStringConverter::System);
    TRecorridoTabla cab(DataSetCab);
    const int k = DataSetLin ? cab.CamposIndice() : 0;
    if (conFormato) {
        salida << QStringLiteral("CamposCabecera=") << ListaCampos(DataSetCab, sep, k) << kCRLF;
        if (DataSetLin)
            salida << QStringLiteral("CamposLinea=") << ListaCampos(DataSetLin, sep, 0) << kCRLF;
    }
    for (cab.First(); !cab.Eof(); cab.Next()) {
        salida << LineaExportada(DataSetCab, sep, k) << kCRLF;
        if (!DataSetLin || !DataSetLin->Active())
            continue;
        TRecorridoTabla lin(DataSetLin);
        for (lin.First(); !lin.Eof(); lin.Next())
            salida << LineaExportada(DataSetLin, sep, 0) << kCRLF;
    }
    salida.flush();
    if (archivo.error() != QFileDevice::NoError)
        MensajeAviso(QStringLiteral("¡Imposible crear el fichero ASCII!. Motivo: ") +
                     archivo.errorString());
}

QString TModuloDatos::ImportarRegistros(TDataSet* DataSetCab, TDataSet* DataSetLin,
                                        const QString& NombreFicheroPorDefecto,
                                        const QString& Opciones,
                                        const TComprobacionValorImportado& Comprobar)
{
    if (!DataSetCab || !DataSetCab->Active()) {
        MensajeAviso(kAvisoInactiva);
        return {};
    }
    const TSeparadores sep = Separadores(*this, Opciones, false);
    const bool sinDialogo = Tiene(Opciones, "SinDialogo");
    QString fichero = NombreFicheroPorDefecto, elegido;
    if (!sinDialogo) {
        QString respuesta = QStringLiteral("NO");
        if (MensajeConfirmacion(QStringLiteral("¿Realmente desea importar registros desde un "
                                               "fichero de texto (ASCII)?"),
                                QStringLiteral("NO"), respuesta) == QLatin1String("NO"))
            return {};
        // No title: OpenDialog1 keeps its own.
        elegido = fichero = ElegirArchivo({},
                                          QStringLiteral("Ficheros de texto (*.txt)|*.TXT|Todos "
                                                         "los Archivos (*.*)|*.*"),
                                          NombreFicheroPorDefecto, false);
        if (fichero.isEmpty())
            return {};
    }
    QFile archivo(fichero);
    if (!archivo.open(QIODevice::ReadOnly)) {
        MensajeAviso(QStringLiteral("¡ El fichero ASCII origen no está preparado !"));
        return elegido;
    }
    // The file is read line by line, once for each step, and never held whole: a file of any
    // size takes the memory of its longest line.
    const TExamenFichero examen = ExaminarFichero(archivo);
    if (archivo.error() != QFileDevice::NoError) {
        MensajeAviso(QStringLiteral("¡ El fichero ASCII origen no está preparado !"));
        return elegido;
    }
    if (examen.Vacio) {
        MensajeAviso(QStringLiteral("El archivo está vacío"));
        return elegido;
    }
    TLecturaFilas lectura;
    bool ilegible = false;
    lectura.Windows1252 = LeerComoWindows1252(examen, Opciones, ilegible);
    lectura.Sep = sep;
    QStringList H, L;
    archivo.seek(0);
    const QStringList listas = ListasCampos(archivo, lectura);
    TFallos fallos;
    for (int n = 0; n < listas.size(); ++n)
        if (ilegible && listas[n].contains(QChar::ReplacementCharacter))
            fallos.Anotar(QStringLiteral("Línea %1: los nombres de los campos no son UTF-8").arg(n + 1));
    if (!listas.isEmpty())
        H = QString(listas[0]).remove(QLatin1String("CamposCabecera=")).split(sep.S);
    if (listas.size() > 1)
        L = QString(listas[1]).remove(QLatin1String("CamposLinea=")).split(sep.S);
    lectura.Primera = int(listas.size());
    TEsperaDatos cursor;
    TRecorridoTabla cab(DataSetCab);
    lectura.k = cab.CamposIndice();
    lectura.ConLineas = DataSetLin != nullptr;
    const bool nuevo = Tiene(Opciones, "Nuevo");
    const TFormaFila formaCabecera = FormaFila(DataSetCab, H, lectura.k, DataSetLin != nullptr, nuevo, false);
    const TFormaFila formaLinea =
        DataSetLin ? FormaFila(DataSetLin, L, lectura.k, true, nuevo, true) : TFormaFila{};

    // The whole file is checked before anything is written: a file with a row that cannot be
    // stored as it stands is refused whole.
    const bool leido = RecorrerFilas(archivo, lectura, [&](const TFilaFichero& fila) {
        const QString fallo =
            FalloFila(fila, fila.EsLinea ? formaLinea : formaCabecera, sep, ilegible, Comprobar);
        if (!fallo.isEmpty())
            fallos.Anotar(fallo);
        return true;
    });
    if (!leido) {
        MensajeAviso(QStringLiteral("¡ El fichero ASCII origen no está preparado !"));
        return elegido;
    }
    if (fallos.Total > 0) {
        MensajeAviso(TextoFallos(fallos));
        return elegido;
    }
    // The filter hides nothing while importing; it is given back as it was.
    const bool filtrada = cab.Filtered();
    cab.SetFiltered(false);
    QStringList errores;
    const bool grabado = GrabarFichero(SesionDatos() ? SesionDatos()->Database : nullptr, archivo, lectura,
                                       DataSetCab, DataSetLin, formaCabecera, formaLinea, errores);
    cab.SetFiltered(filtrada);
    if (!grabado) {
        // Rows posted before the stop are gone with the transaction: the datasets show the
        // tables as they are.
        for (TDataSet* ds : {DataSetCab, DataSetLin})
            if (ds && ds->Active())
                ds->Refresh();
    }
    if (errores.size() > 999)
        errores << QStringLiteral("¡Hay demasiados errores!");
    if (!errores.isEmpty()) {
        QString respuesta = QStringLiteral("NO");
        if (MensajeConfirmacion(QStringLiteral("Se han producido incidencias en el proceso. ¿Desea "
                                               "ver los detalles?"),
                                QStringLiteral("NO"), respuesta) == QLatin1String("SI")) {
            const QString titulo = QStringLiteral("Incidencias producidas en la importación");
            if (VisorDetalle)
                VisorDetalle(titulo, errores.join(kCRLF));
            else
                MensajeInformacion(errores.join(kCRLF));
        }
    }
    return elegido;
}

QString TModuloDatos::CopiarRegistroAlBuffer(TDataSet* DataSet)
{
    BufferRegistro.clear();
    if (!DataSet || EsTablaVacia(DataSet))
        return BufferRegistro;
    for (int i = 0; i < DataSet->FieldCount(); ++i) {
        const TField* f = DataSet->Fields(i);
        BufferRegistro +=
            (EsHora(f) ? TextoHora(f) : f->AsString().replace(QLatin1Char('|'), QLatin1Char(' '))) +
            QLatin1Char('|');
    }
    return BufferRegistro;
}

QString TModuloDatos::CopiarRegistroAlBufferConNombres(TDataSet* DataSet, const QString& Opciones)
{
    BufferRegistro.clear();
    if (!DataSet || EsTablaVacia(DataSet))
        return BufferRegistro;
    const bool ini = Tiene(Opciones, "FormatoINI");
    for (int i = 0; i < DataSet->FieldCount(); ++i) {
        const TField* f = DataSet->Fields(i);
        if (Tiene(Opciones, "SoloCamposTabla") && f->Calculated())
            continue;
        QString valor = EsHora(f) ? TextoHora(f) : f->AsString();
        if (valor.isEmpty())
            continue;
        if (ini)
            valor.replace(kCRLF, QString(QChar(0x00B7)));
        BufferRegistro +=
            f->FieldName() + QLatin1Char('=') + valor + (ini ? kCRLF : QStringLiteral("|"));
    }
    return BufferRegistro;
}

void TModuloDatos::PegarRegistroDelBuffer(TDataSet* DataSet, const QString& Opciones)
{
    if (!DataSet)
        return;
    if (DataSet->State() != dsEdit && DataSet->State() != dsInsert) {
        try {
            DataSet->Edit();
        } catch (const std::exception&) {
            return;
        }
    }
    const QStringList valores = BufferRegistro.split(QLatin1Char('|'));
    TRecorridoTabla recorrido(DataSet);
    const int indice = Tiene(Opciones, "SinIndices") ? recorrido.CamposIndice() : 0;
    for (int i = 0; i < DataSet->FieldCount() && i < valores.size(); ++i) {
        if (i < indice)
            continue;
        AsignarValorSiSePuede(DataSet->Fields(i), valores[i]);
    }
}

QString TModuloDatos::DuplicarRegistro(const QString& Origen, const QString& Destino)
{
    if (Origen.isEmpty() || Destino.isEmpty())
        return {};
    const QStringList origen = Origen.split(kCRLF);
    const QStringList destino = Destino.split(kCRLF);
    const QString tabla = destino.front().trimmed();
    const QStringList columnas = ListaCamposTabla(*this, tabla).split(kCRLF, Qt::SkipEmptyParts);
    QStringList nombres, valores;
    for (int i = 1; i < origen.size(); ++i) {
        const QString nombre = origen[i].section(QLatin1Char('='), 0, 0);
        if (nombre.isEmpty() || !columnas.contains(nombre, Qt::CaseInsensitive))
            continue;
        QString valor = origen[i].section(QLatin1Char('='), 1);
        for (int j = 1; j < destino.size(); ++j)
            if (destino[j].section(QLatin1Char('='), 0, 0).compare(nombre, Qt::CaseInsensitive) ==
                0)
                valor = destino[j].section(QLatin1Char('='), 1);
        valor.replace(QChar(0x00B7), kCRLF);
        nombres << nombre;
        // One literal with its quotes doubled: the value can never end the literal early.
        valores << EntreComillas(valor);
    }
    if (nombres.isEmpty())
        return {};
    return EjecutarSentenciaSQL(QStringLiteral("INSERT INTO ") + tabla + "(" +
                                    nombres.join(QStringLiteral(", ")) + ") " + "  VALUES (" +
                                    valores.join(QStringLiteral(", ")) + ")",
                                QStringLiteral("Database"), QStringLiteral("XML"));
}

void TModuloDatos::CopiaCamposCoincidentes(TDataSet* TablaOrigen, TDataSet* TablaDestino,
                                           const QString& Campos, const QString& Opciones)
{
    if (!TablaOrigen || !TablaDestino)
        return;
    QStringList nombres;
    if (Campos.isEmpty()) {
        for (int i = 0; i < TablaOrigen->FieldCount(); ++i)
            nombres << TablaOrigen->Fields(i)->FieldName();
    } else {
        for (const QString& n : Campos.split(QLatin1Char(';'))) {
            if (n.isEmpty())
                break;
            nombres << n;
        }
    }
    const bool noBlancos = Tiene(Opciones, "NoCopiarBlancos");
    for (const QString& nombre : nombres) {
        const TField* origen = TablaOrigen->FindField(nombre);
        TField* destino = TablaDestino->FindField(nombre);
        if (!origen || !destino)
            continue;
        const QString valor = origen->AsString();
        if (noBlancos && valor.isEmpty())
            continue;
        try {
            destino->SetAsString(valor);
        } catch (const std::exception&) {
        }
    }
}

namespace
{

// A table's name with its owner, so that a database name before it makes a three-part name.
QString TablaConPropietario(const QString& Nombre)
{
    return Nombre.contains(QLatin1Char('.')) ? Nombre : QStringLiteral("dbo.") + Nombre;
}

QString NombreCompleto(TXOQTable* Tabla)
{
    return Tabla->Database()->DatabaseName() + "." + TablaConPropietario(Tabla->TableName());
}

// The key columns of a table: its first fields, as many as its index has.
QStringList CamposClave(TXOQTable* Tabla)
{
    QStringList claves;
    for (int i = 0; i < Tabla->IndexFieldCount() && i < Tabla->FieldCount(); ++i)
        claves << Tabla->Fields(i)->FieldName();
    return claves;
}

// "A.k1 = B.k1 AND A.k2 = B.k2".
QString IgualdadClaves(const QStringList& Claves, const QString& A, const QString& B)
{
    QStringList partes;
    for (const QString& k : Claves)
        partes << A + "." + k + " = " + B + "." + k;
    return partes.join(QStringLiteral(" AND "));
}

} // namespace

bool TModuloDatos::CopiarRegistros(TXOQTable* TablaOrigen, TXOQTable* TablaDestino,
                                   const QString& Modo)
{
    if (!TablaOrigen || !TablaDestino || !TablaDestino->Database())
        return false;
    return CopiarRegistros(TablaOrigen, TablaDestino->Database()->DatabaseName(),
                           TablaDestino->TableName(), Modo);
}

bool TModuloDatos::CopiarRegistros(TXOQTable* TablaOrigen, const QString& BaseDatosDestino,
                                   const QString& TablaDestino, const QString& Modo,
                                   const QString& Condicion)
{
    if (!TablaOrigen || !TablaOrigen->Database() || BaseDatosDestino.isEmpty() ||
        TablaDestino.isEmpty())
        return false;
    TEsperaDatos cursor;
    // The key columns are compared as they are typed (a tuple of columns, never texts made
    // by the server), so dates, decimals and long keys match exactly their own rows.
    const QStringList claves = CamposClave(TablaOrigen);
    if (claves.isEmpty())
        return false;
    const QString columnasClave = claves.join(QStringLiteral(", "));
    const QString K = claves.size() == 1 ? columnasClave : "(" + columnasClave + ")";
    const QString rango = Condicion.isEmpty() ? TablaOrigen->CalculaRangoFiltro() : Condicion;
    const QString W = rango.isEmpty() ? QString() : QStringLiteral(" WHERE (") + rango + ")";
    const QString W2 = rango.isEmpty() ? QString() : QStringLiteral(" AND (") + rango + ")";
    const QString origen = NombreCompleto(TablaOrigen);
    const QString destino = BaseDatosDestino + "." + TablaConPropietario(TablaDestino);
    // A table copied onto itself would lose its range in the delete.
    if (origen.compare(destino, Qt::CaseInsensitive) == 0)
        return false;
    // Every statement runs on the company connection, which reaches both databases, inside
    // one transaction: a failed insert gives back the rows the delete took away.
    QStringList sentencias;
    if (Modo == QLatin1String("Agregar/Sustituir")) {
        sentencias << "DELETE FROM " + destino + " WHERE " + K + " IN (SELECT " + columnasClave +
                          " FROM " + origen + " " + W + ")"
                   << "INSERT INTO " + destino + " SELECT * FROM " + origen + " " + W;
    } else if (Modo == QLatin1String("Sustituir")) {
        const QStringList columnas =
            ListaCamposTabla(*this, TablaConPropietario(TablaOrigen->TableName())
                                        .section(QLatin1Char('.'), -1))
                .split(kCRLF, Qt::SkipEmptyParts);
        QStringList asignaciones;
        for (const QString& c : columnas)
            asignaciones << c + " = I." + c;
        QStringList uniones;
        for (const QString& f : claves)
            uniones << "I." + f + " = " + destino + "." + f;
        sentencias << "UPDATE " + destino + " SET " + asignaciones.join(", ") + " FROM (SELECT " +
                          columnas.join(", ") + " FROM " + origen + " WHERE " + K + " IN (SELECT " +
                          columnasClave + " FROM " + destino + ") " + W2 + " ) I WHERE " +
                          uniones.join(" AND ");
    } else if (Modo == QLatin1String("Agregar")) {
        // An anti-join on the key columns (NOT IN over a large destination is quadratic on
        // some engines); the range's plain column names are the origin's.
        sentencias << "INSERT INTO " + destino + " SELECT O.* FROM " + origen +
                          " O WHERE NOT EXISTS (SELECT 1 FROM " + destino + " D WHERE " +
                          IgualdadClaves(claves, "D", "O") + ") " + W2;
    }
    if (sentencias.isEmpty())
        return false;
    return EnTransaccion([&] {
        for (const QString& s : sentencias) {
            EjecutarSentenciaSQL(s, QStringLiteral("Database"));
            if (UltimaSentenciaFallida())
                return false;
        }
        if (QString e; TSqlConnection* c = ConexionSQL(QStringLiteral("Database"), e))
            ActualizarEstadisticas(*c, {{destino, kFilasDesconocidas}});
        return true;
    });
}

QString TModuloDatos::CondicionLineasDeCabecera(TXOQTable* Cabecera, TXOQTable* Lineas,
                                                const QString& SoloNuevasEn)
{
    if (!Cabecera || !Lineas || !Cabecera->Database())
        return {};
    const QStringList maestros = Lineas->MasterFields().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList detalle = CamposClave(Lineas).mid(0, maestros.size());
    if (maestros.isEmpty() || detalle.size() != maestros.size())
        return {};
    QStringList deCabecera;
    for (const QString& m : maestros)
        deCabecera << "H." + m;
    const auto tupla = [](const QStringList& l) {
        return l.size() == 1 ? l.front() : "(" + l.join(QStringLiteral(", ")) + ")";
    };
    const QString rango = Cabecera->CalculaRangoFiltro();
    QStringList condiciones;
    if (!rango.isEmpty())
        condiciones << "(" + rango + ")";
    if (!SoloNuevasEn.isEmpty()) {
        const QString destino =
            SoloNuevasEn + "." + TablaConPropietario(Cabecera->TableName());
        condiciones << "NOT EXISTS (SELECT 1 FROM " + destino + " DH WHERE " +
                           IgualdadClaves(CamposClave(Cabecera), "DH", "H") + ")";
    }
    return tupla(detalle) + " IN (SELECT " + deCabecera.join(QStringLiteral(", ")) + " FROM " +
           NombreCompleto(Cabecera) + " H" +
           (condiciones.isEmpty() ? QString()
                                  : " WHERE " + condiciones.join(QStringLiteral(" AND "))) +
           ")";
}

QString TModuloDatos::ElegirArchivo(const QString& Titulo, const QString& Filtro,
                                    const QString& Propuesto, bool Guardar, int IndiceFiltro)
{
    if (DialogoArchivo)
        return DialogoArchivo(Titulo, Filtro, Propuesto, Guardar);
    const auto& elegir = InteraccionDatos().ElegirArchivo;
    return elegir ? elegir(*this, Titulo, Filtro, Propuesto, Guardar, IndiceFiltro) : QString();
}
