#pragma once
// The small free routines that every unit of the program calls: messages that respect silent
// mode, text and Name=Value tools, number and date conversions, SQL literals and conditions,
// file, process and system helpers, and the destination codes of purchase, receipt and
// production lines. They keep no state of their own.
//
// Conventions: positions count characters from 1, element indexes from 0; comparisons are
// case-sensitive unless a routine says otherwise. Numbers and dates read from or written to
// texts use the program's fixed Spanish format (decimal comma, "dd/mm/yyyy hh:nn:ss"), never
// the machine's locale. The empty date is 30/12/1899 00:00:00 (the date of the value 0).

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <functional>

#include "platform/db/dataset/Field.h"

class QObject;
struct TLugarNoUtf8;

// ---- Messages (silent mode: see TMensajeria::GradoSilencioProceso) ----
void MensajeInformacion(const QString& Texto);
void MensajeAviso(const QString& Texto);
// The error dialog ends the application afterwards.
void MensajeError(const QString& Texto);
// Respuesta receives "SI" or "NO"; while silent it takes ValorDefecto. Returns Respuesta.
QString MensajeConfirmacion(const QString& Texto, const QString& ValorDefecto, QString& Respuesta);
// Asks Texto with "NO" as the default answer: true only when answered "SI".
bool Confirmado(const QString& Texto);
// Respuesta is the pre-filled text and receives the typed one; while silent it is left alone.
QString MensajePeticion(const QString& Texto, QString& Respuesta);
// Asks for a date (MensajePeticion) offering the current one, until a valid date is typed;
// then stores it. Stops without storing when the prompt is cancelled (empty answer), while
// messages are silent, or when the answer comes back unchanged after being refused. Answers
// whether a date was stored.
bool PedirFecha(const QString& texto, QDate& fecha);

// ---- Text ----
QString ExtraerElemento(int Indice, const QString& Texto, const QString& Separador = {});
QString ExtraerEntre(const QString& Texto, const QString& Desde, const QString& Hasta);
QString ReemplazarTexto(const QString& Viejo, const QString& Nuevo, QString& Texto);
QString ReemplazarTodo(const QString& Viejo, const QString& Nuevo, const QString& Texto);
int ContarOcurrencias(const QString& Buscado, const QString& Texto);
int ContarCaracter(QChar Caracter, const QString& Texto);
// One character (the highest code from 255 down to 0 absent from Texto); empty when none.
QString CaracterNoUsado(const QString& Texto);
// Always doubles the single quotes inside Texto, so the result is one SQL string literal.
QString EntreComillas(const QString& Texto);
QString Espacios(int n);
QString QuitarCRLFFinal(const QString& Texto);
QString QuitarSufijo(const QString& Texto, const QString& Sufijo);
bool EsTextoVacio(const QString& Texto);
bool EsMinuscula(const QString& Texto);
bool EsMayuscula(const QString& Texto);
bool EsDigito(const QString& Texto);
QString SepararPalabras(const QString& Identificador);
QString AbreviarTexto(const QString& Identificador, int Letras);
// The words of SepararPalabras: each word but the last that begins with a capital gives its
// first Letras letters and "."; the last word stays whole. One word, or a text beginning with
// a digit, is returned whole (fechaDesde gives "Desde", FechaDesde "F.Desde").
QString AbreviarNombre(const QString& Identificador, int Letras = 1);
// A comma-separated list as quoted values for display and matching ('A','B','C'); empty values
// vanish, quotes inside values are not doubled: never a piece of SQL.
QString ListaEntreComillas(const QString& Texto);
// The texts between each "(" and the following ")", one per line.
QString ExtraerParentesis(const QString& Texto);
QVariantList MemoAArrayVariant(const QString& Texto);

// ---- Name=Value texts ----
QString ValorClave(const QString& Nombre, const QString& Texto);
// Every Name=Value of the text read in one pass, keyed by the name case-folded: the value
// ValorClave would give for each name (the first line of that name). For texts read by many
// names, where ValorClave splits the whole text once per name.
QHash<QString, QString> ValoresClave(const QString& Texto);
QString ValorClaveDefecto(const QString& Nombre, const QString& Texto, const QString& Defecto);
void AsignarValorClave(const QString& Nombre, const QString& Valor, QString& Texto);
void AsignarValorClave(const QString& Nombre, const QString& Valor, QStringList& Lineas);
QString ExtraerSeccionINI(const QString& Seccion, const QString& Texto);

// ---- Conversions and numbers ----
double TextoANumero(const QString& Texto, const QString& Opciones = {});
// The empty date when Texto is not a valid date, time or date and time.
QDateTime TextoAFechaHora(const QString& Texto);
QString ValorASQL(const QVariant& Valor, const QString& Opciones = {});
QString ValorATexto(const QVariant& Valor);
QString BooleanoASINO(bool Valor);
// A SI/NO flag as a boolean: only "SI" is true.
bool EsSI(const QString& Valor);
// A column value as a query hands it over: NULL reads as the empty text or as 0.
QString TextoValor(const QVariant& Valor);
QString TextoValorRecortado(const QVariant& Valor);
double NumeroValor(const QVariant& Valor);
double NumeroValidoODefecto(double Valor, double Defecto);
double RedondearEntero(double x);
double Redondear(int Decimales, double x);
QString ImporteEnLetras(const QString& Genero, double Importe);
// Width in characters that a field needs on screen; 0 without a field.
int AnchoVisualCampo(const TField* Campo);
QString NombreTipoCampo(TFieldType Tipo);
QString NombreMes(int Mes);
QString NombreDiaSemana(int Dia);
// Font styles are sets of bits: 1 bold, 2 italic, 4 underline, 8 strike-out. The name of a set
// of exactly one style, else empty (so several styles are stored as none).
QString NombreEstiloFuente(int Estilo);
// "fsBold"/"Negrita", "fsItalic"/"Italica", "fsUnderline"/"Subrayado", "fsStrikeout"/"Tachado";
// the empty set for anything else.
int TextoAEstiloFuente(const QString& Texto);
// Colour values hold blue in the high byte and red in the low byte. The Spanish name of a named
// colour, else the value in decimal.
QString NombreColor(int Color);
// The colour of a Spanish or "cl" name (exact case); black for anything else, numbers included.
int TextoAColor(const QString& Texto);
// Red, green and blue as six upper-case hexadecimal digits, as HTML writes colours.
QString ColorAHex(int Color);
int VarianteAEntero(const QVariant& Valor);
double VarianteAFlotante(const QVariant& Valor);
bool EsCero(double x);
bool CCCValido(const QString& Cuenta);

// ---- Dates and checks ----
QDateTime FechaVacia();
// The date at 00:00, as a date is bound to SQL; invalid for an invalid date.
QDateTime InicioDia(const QDate& Fecha);
bool EsFechaVacia(const QDateTime& Fecha);
int AnioFecha(const QDate& Fecha);
int MesFecha(const QDate& Fecha);
int DiaFecha(const QDate& Fecha);
QString AnioDosCifras(const QDate& Fecha);
QString AnioFechaTexto(const QDate& Fecha);
int AnioCuatroCifras(int n);
QString MesDosCifras(const QDate& Fecha);
QString HoraDosCifras(const QTime& Hora);
QDate SumarMeses(int Meses, const QDate& Fecha);
QDate PrimerDiaMes(const QDate& Fecha);
QDate UltimoDiaMes(const QDate& Fecha);
int DiasMes(const QDate& Fecha);
QTime SoloHora(const QDateTime& FechaHora);
// EDI date texts (yyyymmdd, yymmdd, ymmdd); the empty date when not valid.
QDate TextoAFecha(const QString& Texto);
bool EsEnteroValido(const QString& Texto, const QString& Titulo = {});
bool EsNumeroValido(const QString& Texto, const QString& Titulo = {});
bool EsFechaValida(const QString& Texto, const QString& Titulo = {});
bool EsHoraValida(const QString& Texto, const QString& Titulo = {});
// Writes a date-time with a format of the program's notation (yyyy, yy, mm, m, dd, d, hh, h,
// nn, n, ss, s; anything else is copied), as the SQL date format setting is written.
QString FormatearFechaHora(const QDateTime& FechaHora, const QString& Formato);

// ---- SQL texts ----
QString CondicionRangoSQL(const QString& Campo, const QString& Desde, const QString& Hasta,
                          const QString& Tipo);
QString CompletarNulosSQL(const QString& Sentencia);
QString TablaSentenciaSQL(const QString& Sentencia);
bool EsTablaBaseDatosGeneral(const QString& Tabla);
bool EsTablaTemporal(const QString& Tabla);
QString DescripcionRangos(const QStringList& Lineas);

// ---- Files, processes and the system ----
// Whether a file the user chose, which stops being UTF-8 at Lugar, is written in Windows-1252:
// the user is asked, told where ("NO" proposed, and taken while silent). A file is never read
// as Windows-1252 on a guess: UTF-8's own letters hold the bytes that code page prints.
bool ConfirmarWindows1252(const TLugarNoUtf8& Lugar);
bool CopiarArchivo(const QString& Origen, const QString& Destino);
bool EliminarArchivos(const QString& Patron);
QStringList ListaArchivosCarpeta(const QStringList& Patrones);
// Starts the program with its arguments (never through a shell) and waits until it ends:
// 0 when it ran, -1 when it could not be started or did not end normally. ModoVentana and Modo
// ("MSDOS": own console) are accepted for the callers' sake; this platform opens no console.
int EjecutarYEsperar(const QString& Programa, const QStringList& Argumentos, int ModoVentana = 1,
                     const QString& Modo = QStringLiteral("MSDOS"));
void Esperar(int Milisegundos);
QString NuevoGUID();
bool EsProgramaEnEjecucion(const QString& Nombre);
int ResolucionPantalla();
int ResolucionPantallaVertical();
QString DescripcionWindows();
bool NombreYDireccionEquipo(QString& Nombre, QString& Direccion, QString& Error);
QObject* BuscarComponente(QObject* Padre, const QString& Nombre, bool Recursivo);
// The computer's network adapter address as six upper-case hex pairs joined by "-", empty when
// it has none; with "SinSeparadores" in Opciones without the "-", and "000000000000" when none.
QString GetMACAddress(const QString& Opciones);

// Whether a field is hidden for the active user. The central data module installs its own
// answer; until then no field is hidden.
bool EsCampoNoVisibleUsuarioActual(const QString& Campo);
void EstablecerCampoNoVisibleUsuarioActual(std::function<bool(const QString&)> consulta);

// ---- Destination codes of purchase, receipt and production lines ----
bool EsDestinoOF(const QString& Destino);
bool EsDestinoII(const QString& Destino);
bool EsDestinoOT(const QString& Destino);
bool EsDestinoUC(const QString& Destino);
bool EsDestinoUE(const QString& Destino);
bool EsDestinoUI(const QString& Destino);
bool EsDestinoPP(const QString& Destino);
bool EsDestinoRE(const QString& Destino);
bool EsDestinoPC(const QString& Destino);
bool EsDestinoAL(const QString& Destino);
bool EsDestinoOE(const QString& Destino);
bool EsDestinoRU(const QString& Destino);
bool EsDestinoLibre(const QString& Destino);
QString DatoDestino(const QString& Dato, const QString& Destino);
