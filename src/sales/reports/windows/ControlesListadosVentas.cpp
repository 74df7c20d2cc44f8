/*
 * Builds the option panels and range boxes of the sales listing windows, checks and reads what is
 * typed in them, and runs the read of a report's rows or the print of a label table. A range is
 * described once by a TRangoListadoVentas, which points at the window's own TEdit pointers:
 * CrearRangosListadoVentas has to run before RangosValidosListadoVentas dereferences them, and the
 * check before the readers, which report no fault themselves. Esc reaches the two kinds of run by
 * different flags: ListadoCancelado for a report's rows, EscapePulsado for a label run.
 */
#include "sales/reports/windows/ControlesListadosVentas.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/dialogs/TfListadoSeleccion.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlListas.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"
#include "print/ImpresionListado.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

QGroupBox* PanelListadoVentas(QWidget* Ventana, QFormLayout* Campos, const QString& Titulo)
{
    auto* g = new QGroupBox(Titulo, Ventana);
    // Built with the box as its parent, the layout installs itself there. BotonListadoVentas and
    // CajaListadoVentas add to Panel->layout() without testing it, so a panel made without this
    // line would break them.
    new QHBoxLayout(g);
    Campos->addRow(g);
    return g;
}

QRadioButton* BotonListadoVentas(QGroupBox* Panel, const char* Nombre, const QString& Texto,
                                 bool Marcado)
{
    // Radio buttons with the same parent exclude each other in Qt, so one panel holds one choice;
    // two independent choices need two panels.
    auto* b = new QRadioButton(Texto, Panel);
    b->setObjectName(QLatin1String(Nombre));
    b->setChecked(Marcado);
    Panel->layout()->addWidget(b);
    return b;
}

TCheckBox* CajaListadoVentas(QGroupBox* Panel, const char* Nombre, const QString& Texto,
                             bool Marcada)
{
    auto* c = new TCheckBox(Panel, Texto);
    c->SetName(QLatin1String(Nombre));
    c->SetChecked(Marcada);
    Panel->layout()->addWidget(c);
    return c;
}

QString FechaInicialListadoVentas(int Dia, int Mes, bool DosCifras)
{
    const QDate hoy = Reloj::Hoy();
    // Going through toInt drops a leading zero, and day and month are not padded either: for 1 and
    // 1 in 2005 the text is "1/1/5" with two digits and "1/1/2005" without.
    const QString anio =
        DosCifras ? QString::number(AnioDosCifras(hoy).toInt()) : QString::number(hoy.year());
    return QString::number(Dia) + QLatin1Char('/') + QString::number(Mes) + QLatin1Char('/') + anio;
}

TOpcionesListadoBandas SalidaListadoVentas(const TfListadoSeleccion& Ventana, bool Apaisado)
{
    TOpcionesListadoBandas o;
    o.Apaisado = Apaisado;
    // Only the window's address is kept, so the window has to outlive the report that uses these
    // options.
    o.VentanaSeleccion = &Ventana;
    o.Previsualizar = Ventana.VisualizacionPrevia->Checked();
    o.ImpresoraIncondicional = Ventana.ImpresoraIncondicional;
    return o;
}

bool LeerFilasListadoVentas(const QString& Titulo,
                            const std::function<qsizetype(QString& Error)>& Leer)
{
    QString error;
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("ON"), Titulo, QStringLiteral("Procesando..."));
    // Nothing may return between ON and OFF, or the progress window would stay up. It is closed
    // before the messages below are shown.
    const qsizetype filas = Leer(error);
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("OFF"), {}, {});
    // The error is tested before the count, so a failed read is told as such even when it also
    // brought no rows.
    if (!error.isEmpty()) {
        MensajeError(error);
        return false;
    }
    if (filas == 0) {
        MensajeInformacion(QStringLiteral("No existen datos para listar"));
        return false;
    }
    return true;
}

bool LeerFilasCancelablesListadoVentas(
    const QString& Titulo,
    const std::function<bool(QString& Error, const std::function<bool()>& Cancelado)>& Leer,
    const std::function<qsizetype()>& Filas)
{
    // Cleared before the read starts: a true left by an earlier run would stop this one at its
    // first question.
    ListadoCancelado = false;
    bool cancelado = false;
    const bool leidas = LeerFilasListadoVentas(Titulo, [&](QString& Error) {
        // False with an empty Error is a cancel, false with a text is a failure. The two must stay
        // apart, because only the failure is told.
        cancelado = !Leer(Error,
                          [] {
                              // The read keeps the event loop busy, so pending events are handled
                              // here; without this an Esc would not be delivered and the flag
                              // could not change.
                              QCoreApplication::processEvents();
                              return ListadoCancelado;
                          }) &&
                    Error.isEmpty();
        return cancelado ? qsizetype(1) : Filas();
    });
    // A cancel also comes back as true from the inner call, because of that 1, hence the second
    // test.
    return leidas && !cancelado;
}

bool FechasValidasListadoVentas(std::initializer_list<std::pair<TEdit*, const char*>> Fechas)
{
    for (const auto& [caja, titulo] : Fechas)
        if (!EsFechaValida(caja->Text(), QString::fromUtf8(titulo)))
            return false;
    return true;
}

void ValoracionListadoVentas(QWidget* Ventana, QFormLayout* Campos, QRadioButton*& EnMonedaBase,
                             QRadioButton*& EnMonedaOriginal)
{
    QGroupBox* valoracion = PanelListadoVentas(Ventana, Campos, QStringLiteral("Valoración"));
    EnMonedaBase =
        BotonListadoVentas(valoracion, "EnMonedaBase", QStringLiteral("En Moneda Base"), true);
    EnMonedaOriginal =
        BotonListadoVentas(valoracion, "EnMonedaOriginal", QStringLiteral("En Moneda Original"));
}

void ConsejosListadoVentas(TfListadoSeleccion& Ventana)
{
    Ventana.pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    Ventana.pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

void CrearRangosListadoVentas(const TCamposRango& Rango, const TRangosListadoVentas& Rangos)
{
    for (const TRangoListadoVentas& r : Rangos) {
        // Nombre "Cliente" gives the boxes DesdeCliente and HastaCliente. The byte arrays are
        // locals so that constData() stays valid during the calls below.
        const QByteArray desde = QByteArrayLiteral("Desde") + r.Nombre;
        const QByteArray hasta = QByteArrayLiteral("Hasta") + r.Nombre;
        switch (r.Tipo) {
        case TTipoRangoVentas::Numero:
            Rango(*r.Desde, desde.constData(), QString::fromUtf8(r.Titulo), QStringLiteral("0"), 9);
            Rango(*r.Hasta, hasta.constData(), QStringLiteral("Hasta"), QStringLiteral("999999999"),
                  9);
            break;
        case TTipoRangoVentas::Codigo:
            Rango(*r.Desde, desde.constData(), QString::fromUtf8(r.Titulo), QStringLiteral("0"), 4);
            Rango(*r.Hasta, hasta.constData(), QStringLiteral("Hasta"), QStringLiteral("9999"), 4);
            break;
        case TTipoRangoVentas::Fecha:
            // In 2025 the boxes start as 1/1/25 and 31/12/25; the width of 10 leaves room for a
            // date typed with a four-digit year.
            Rango(*r.Desde, desde.constData(), QString::fromUtf8(r.Titulo),
                  FechaInicialListadoVentas(1, 1, true), 10);
            Rango(*r.Hasta, hasta.constData(), QStringLiteral("Hasta"),
                  FechaInicialListadoVentas(31, 12, true), 10);
            break;
        }
    }
}

bool RangosValidosListadoVentas(const TRangosListadoVentas& Rangos)
{
    const auto valido = [](const TRangoListadoVentas& r, const TEdit* Caja, const char* Lado) {
        const QString titulo = QLatin1String(Lado) + QString::fromUtf8(r.Mensaje);
        return r.Tipo == TTipoRangoVentas::Fecha ? EsFechaValida(Caja->Text(), titulo)
                                                 : EsEnteroValido(Caja->Text(), titulo);
    };
    // For the ranges of RangosAlbaranesListadoVentas this asks Cliente, then Albaran, and the loop
    // below asks FechaAlbaran last. Within a range Desde comes before Hasta, and the first fault
    // ends the check, so one message is shown at most.
    for (auto r = Rangos.crbegin(); r != Rangos.crend(); ++r)
        if (r->Tipo != TTipoRangoVentas::Fecha &&
            (!valido(*r, *r->Desde, "Desde ") || !valido(*r, *r->Hasta, "Hasta ")))
            return false;
    for (const TRangoListadoVentas& r : Rangos)
        if (r.Tipo == TTipoRangoVentas::Fecha &&
            (!valido(r, *r.Desde, "Desde ") || !valido(r, *r.Hasta, "Hasta ")))
            return false;
    return true;
}

// The list stores the addresses of the caller's six pointers, so they must be variables that live
// as long as the list, such as members of the window, and not temporaries.
TRangosListadoVentas RangosAlbaranesListadoVentas(TEdit*& DesdeAlbaran, TEdit*& HastaAlbaran,
                                                  TEdit*& DesdeCliente, TEdit*& HastaCliente,
                                                  TEdit*& DesdeFecha, TEdit*& HastaFecha)
{
    // The messages name the fields without the accent their captions carry.
    return {{&DesdeAlbaran, &HastaAlbaran, "Albaran", "Desde Albarán", "Albaran",
             TTipoRangoVentas::Numero},
            {&DesdeCliente, &HastaCliente, "Cliente", "Desde Cliente", "Cliente",
             TTipoRangoVentas::Numero},
            {&DesdeFecha, &HastaFecha, "FechaAlbaran", "Desde Fecha Albarán", "Fecha Albaran",
             TTipoRangoVentas::Fecha}};
}

qint64 EnteroListadoVentas(const TEdit* Caja)
{
    // Spaces around the number are accepted, so " 42 " gives 42. Text that is no number gives 0,
    // which cannot be told from a typed 0, so the box has to be checked first.
    return Caja->Text().trimmed().toLongLong();
}

QDate FechaListadoVentas(const TEdit* Caja)
{
    // Starts as a null QDate, and that is what the caller gets if LeerFecha does not fill it in,
    // as its result is not looked at.
    QDate fecha;
    rutinas::LeerFecha(Caja->Text(), fecha);
    return fecha;
}

TBandaInforme& GrupoClienteListadoVentas(TListadoBandas& Marco, bool SaltoPagina)
{
    TBandaInforme& grupo = Marco.Informe().AgregarGrupo(QStringLiteral("CodigoCliente"), 6, 2);
    grupo.Nombre = QStringLiteral("BandaCabecera");
    grupo.ForzarNuevaPagina = SaltoPagina;
    // Position and width follow each other without overlap: the label takes 0 to 16, the code 17
    // to 37 and the name 38 to 138.
    Marco.Etiqueta(grupo, 0, 16, QStringLiteral("Cliente:"));
    Marco.Campo(grupo, 17, 20, QStringLiteral("CodigoCliente")).Fuente.Estilo = TFontStyle::fsBold;
    Marco.Campo(grupo, 38, 100, QStringLiteral("Nombre")).Fuente.Estilo = TFontStyle::fsBold;
    return grupo;
}

namespace
{
// The element type of a run table's column in a bound list.
QString TipoListaEtiquetas(const char* Tipo)
{
    // Integers and small integers share one element type, and a type not named here, such as
    // ftString, goes as text.
    const QLatin1String t(Tipo);
    if (t == QLatin1String("ftInteger") || t == QLatin1String("ftSmallint"))
        return QStringLiteral("integer");
    if (t == QLatin1String("ftFloat"))
        return QStringLiteral("float8");
    if (t == QLatin1String("ftDateTime"))
        return QStringLiteral("timestamp");
    return QStringLiteral("text");
}
} // namespace

int ImprimirTablaEtiquetasVentas(const TfListadoSeleccion& Ventana, const QString& Formato,
                                 const QString& Declaracion,
                                 const QVector<TColumnaTablaListado>& Columnas,
                                 const QVector<QVariantList>& Filas)
{
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral)
        return 0;
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    // ImprimirListado receives neither the format nor the preview choice, so both are set before
    // it is called.
    ElegirImpresion(Ventana.VisualizacionPrevia->Checked(), Formato);
    TTablasListado tablas;
    const QString tabla =
        tablas.Crear(general, Ventana.Name(), QStringLiteral("Temporal"), Declaracion);
    if (tabla.isEmpty())
        return 0;
    // Forgets an Esc pressed before this run. The rows are only gathered in the loop, with events
    // handled before each one, so stopping there leaves the table without rows.
    EscapePulsado = false;
    TFilasLista filas;
    for (const QVariantList& f : Filas) {
        QCoreApplication::processEvents();
        if (EscapePulsado)
            return 0;
        filas.append(f);
    }
    QList<TColumnaLista> columnas;
    for (const TColumnaTablaListado& c : Columnas)
        columnas.append({QLatin1String(c.nombre), TipoListaEtiquetas(c.tipo)});
    // The name is cut at its last dot: "esquema.tabla" gives "tabla", and a name without a dot
    // stays whole. The print below still gets the full name.
    QString error;
    // The bound list takes the table's plain name (without its schema).
    if (!InsertarLista(general, tabla.section(QLatin1Char('.'), -1), columnas, filas, &error)) {
        MensajeError(error);
        return 0;
    }
    ImprimirListado(Ventana.ImpresoraIncondicional, tabla);
    return int(filas.size());
}

TButton* BotonGruposAnalisisVentas(QWidget* Ventana, QFormLayout* Campos,
                                   const std::function<void()>& Pulsado)
{
    auto* boton = new TButton(Ventana, QStringLiteral("Desde-Hasta Grupo de Análisis"));
    boton->SetName(QStringLiteral("pbRangoGruposAnalisis"));
    // Pulsado is copied into the connection, so the caller's function object may go away. Ventana
    // is the context, so the connection ends with the window.
    QObject::connect(boton, &QPushButton::clicked, Ventana, [Pulsado] { Pulsado(); });
    Campos->addRow(boton);
    return boton;
}

void ElegirGruposAnalisisVentas(const QString& Categorias, QString& Seleccionados)
{
    // The previous choice goes in as the starting point and is replaced by whatever the dialog
    // answers.
    if (ModuloDatos)
        Seleccionados = ModuloDatos->SeleccionGruposAnalisis(Categorias, Seleccionados);
}
