// Record exchange: text export and import of documents (header and lines), the row
// clipboard, a new row from a record text, the copy of same-named fields and the copy of a
// range of rows to the same table of another database.
#include "core/data/components/TXOQDatabase.h"
#include "platform/base/SaltoLinea.h"
#include "core/data/components/RecorridoTabla.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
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

// Stores Valor in the field; a value the field refuses is skipped.
void AsignarValor(TField* f, const QString& Valor)
{
    try {
        if (EsHora(f) && !Valor.isEmpty()) {
            const QTime hora = QTime::fromString(Valor, QStringLiteral("hh:mm:ss"));
            if (hora.isValid()) {
                f->SetAsDateTime(QDateTime(FechaVacia().date(), hora));
                return;
            }
        }
        f->SetAsString(Valor);
    } catch (const std::exception&) {
    }
}

QString ValorImportado(const QStringList& valores, int i, const TSeparadores& sep)
{
    QString v = i < valores.size() ? valores[i].trimmed() : QString();
    if (!sep.B.isEmpty())
        v.replace(sep.B, kCRLF);
    return v;
}

// Fills the appended row from the values of one file line.
void LlenarFila(TDataSet* ds, const QStringList& valores, const QStringList& lista,
                const TSeparadores& sep, int k, bool saltarMarca, bool nuevo, bool esLinea)
{
    if (!lista.isEmpty()) {
        for (int i = 0; i < lista.size() && !lista[i].isEmpty(); ++i)
            if (TField* f = ds->FindField(lista[i]); f && f->FieldKind() == fkData)
                AsignarValor(f, ValorImportado(valores, i, sep));
        return;
    }
    const QList<TField*> campos = CamposGuardados(ds);
    for (int i = 0; i < campos.size(); ++i) {
        TField* f = campos[i];
        if (esLinea) {
            if (f->ReadOnly || (nuevo && i <= k))
                continue;
            AsignarValor(f, ValorImportado(valores, i, sep));
        } else if (!saltarMarca) {
            AsignarValor(f, ValorImportado(valores, i, sep));
        } else if (i < k) {
            if (!nuevo)
                AsignarValor(f, ValorImportado(valores, i, sep));
        } else {
            AsignarValor(f, ValorImportado(valores, i + 1, sep));
        }
    }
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
                                        const QString& Opciones)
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
    QTextStream entrada(&archivo);
    entrada.setEncoding(QStringConverter::System);
    QStringList lineas;
    while (!entrada.atEnd())
        lineas << entrada.readLine();
    if (lineas.isEmpty())
        return elegido;
    QStringList H, L;
    int primera = 0;
    if (lineas[0].contains(QLatin1String("CamposCabecera="))) {
        H = QString(lineas[0]).remove(QLatin1String("CamposCabecera=")).split(sep.S);
        primera = 1;
        if (lineas.size() > 1 && lineas[1].contains(QLatin1String("CamposLinea="))) {
            L = QString(lineas[1]).remove(QLatin1String("CamposLinea=")).split(sep.S);
            primera = 2;
        }
    }
    TEsperaDatos cursor;
    TRecorridoTabla cab(DataSetCab);
    // The filter hides nothing while importing; it is given back as it was.
    const bool filtrada = cab.Filtered();
    cab.SetFiltered(false);
    const int k = cab.CamposIndice();
    const bool nuevo = Tiene(Opciones, "Nuevo");
    QStringList errores;
    bool preguntado = false;
    for (int n = primera; n < lineas.size(); ++n) {
        if (lineas[n].isEmpty())
            continue;
        const QStringList valores =
            sep.S.isEmpty() ? QStringList{lineas[n]} : lineas[n].split(sep.S);
        QStringList clave = valores.mid(0, qMax(k, 1));
        const QString R = clave.join(QLatin1Char('/'));
        const QString M = k < valores.size() ? valores[k] : QString();
        const bool esLinea = DataSetLin && M != QLatin1String("0");
        TDataSet* destino = esLinea ? DataSetLin : DataSetCab;
        TRecorridoTabla filas(destino);
        try {
            filas.Append();
            LlenarFila(destino, valores, esLinea ? L : H, sep, k, DataSetLin != nullptr, nuevo,
                       esLinea);
            filas.Post();
        } catch (const std::exception& e) {
            const QString motivo = QString::fromUtf8(e.what());
            if (destino->State() == dsInsert || destino->State() == dsEdit)
                destino->Cancel();
            const QString registro = esLinea ? QStringLiteral("registro/línea ") + R + "/" + M
                                             : QStringLiteral("registro ") + R;
            if (errores.size() <= 1000)
                errores << QString::number(errores.size() + 1) +
                               QStringLiteral(" - Error grabando el ") + registro +
                               QStringLiteral(". Motivo: ") + motivo;
            if (!preguntado) {
                preguntado = true;
                const QString texto =
                    esLinea ? QStringLiteral("¡Imposible grabar el registro/línea ") + R + "/" + M +
                                  QStringLiteral("!. ¿Desea continuar?. (Motivo: ") + motivo + ")"
                            : QStringLiteral("¡Imposible grabar el registro ") + R +
                                  QStringLiteral("!. ¿Desea continuar?.") + kCRLF +
                                  QStringLiteral("(Motivo: ") + motivo + ")";
                QString respuesta = QStringLiteral("NO");
                if (MensajeConfirmacion(texto, QStringLiteral("NO"), respuesta) ==
                    QLatin1String("NO"))
                    break;
            }
        }
    }
    cab.SetFiltered(filtrada);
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
        AsignarValor(DataSet->Fields(i), valores[i]);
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
